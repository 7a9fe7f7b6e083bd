// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/render/SvgRasterizer.h"

#include <SDL.h>
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cstring>
#include <mutex>

#include "platform/base/DynamicLibrary.h"
#include "platform/base/RuntimeLibraries.h"
#include "platform/base/Log.h"

namespace kelvora::platform {
namespace {

// The librsvg, cairo and GLib functions used here, from the libraries loaded at run time by the
// first thread that needs a picture: with a warm cache of rasters a run may never load them.
struct Svg {
  // Taking the type from the library's own declaration gives each pointer the exact signature
  // without linking to that library. All stay null until LoadSvg resolves them.
  decltype(&rsvg_handle_new_from_data) new_from_data = nullptr;
  decltype(&rsvg_handle_set_dpi) set_dpi = nullptr;
  decltype(&rsvg_handle_get_intrinsic_size_in_pixels) intrinsic_size_in_pixels = nullptr;
  decltype(&rsvg_handle_render_document) render_document = nullptr;
  decltype(&cairo_image_surface_create) image_surface_create = nullptr;
  decltype(&cairo_image_surface_get_data) image_surface_get_data = nullptr;
  decltype(&cairo_image_surface_get_stride) image_surface_get_stride = nullptr;
  decltype(&cairo_surface_status) surface_status = nullptr;
  decltype(&cairo_surface_flush) surface_flush = nullptr;
  decltype(&cairo_surface_destroy) surface_destroy = nullptr;
  decltype(&cairo_create) create = nullptr;
  decltype(&cairo_scale) scale = nullptr;
  decltype(&cairo_destroy) destroy = nullptr;
  decltype(&g_object_unref) object_unref = nullptr;
  decltype(&g_error_free) error_free = nullptr;
};

// The functions, loaded on the first call; nullptr with the reason in `error` when a library or
// a function is missing (logged once; every later call fails the same way).
const Svg* LoadSvg(std::string* error) {
  // Threads that arrive while the first is still loading wait in call_once, so the statics are
  // written once and later only read, without a lock.
  static std::once_flag once;
  static DynamicLibrary rsvg, cairo, gobject, glib;
  static Svg svg;
  static bool ok = false;
  static std::string failure;
  std::call_once(once, [] {
    using Lifetime = DynamicLibrary::Lifetime;
    // The chain below stops at its first failing step, so this keeps the reason for that step.
    // Pointers after it remain null, which is why the table is handed out only when the whole
    // chain succeeded.
    std::string why;
    // GLib keeps threads and type registrations: once loaded, these stay.
    ok = (rsvg = DynamicLibrary::Open(RuntimeLibrarySoname(RuntimeLibrary::Rsvg), &why, Lifetime::Process)).IsOpen() &&
         (cairo = DynamicLibrary::Open(RuntimeLibrarySoname(RuntimeLibrary::Cairo), &why, Lifetime::Process)).IsOpen() &&
         (gobject = DynamicLibrary::Open(RuntimeLibrarySoname(RuntimeLibrary::GObject), &why, Lifetime::Process)).IsOpen() &&
         (glib = DynamicLibrary::Open(RuntimeLibrarySoname(RuntimeLibrary::GLib), &why, Lifetime::Process)).IsOpen() &&
         rsvg.Resolve(svg.new_from_data, "rsvg_handle_new_from_data", &why) &&
         rsvg.Resolve(svg.set_dpi, "rsvg_handle_set_dpi", &why) &&
         rsvg.Resolve(svg.intrinsic_size_in_pixels, "rsvg_handle_get_intrinsic_size_in_pixels", &why) &&
         rsvg.Resolve(svg.render_document, "rsvg_handle_render_document", &why) &&
         cairo.Resolve(svg.image_surface_create, "cairo_image_surface_create", &why) &&
         cairo.Resolve(svg.image_surface_get_data, "cairo_image_surface_get_data", &why) &&
         cairo.Resolve(svg.image_surface_get_stride, "cairo_image_surface_get_stride", &why) &&
         cairo.Resolve(svg.surface_status, "cairo_surface_status", &why) &&
         cairo.Resolve(svg.surface_flush, "cairo_surface_flush", &why) &&
         cairo.Resolve(svg.surface_destroy, "cairo_surface_destroy", &why) &&
         cairo.Resolve(svg.create, "cairo_create", &why) && cairo.Resolve(svg.scale, "cairo_scale", &why) &&
         cairo.Resolve(svg.destroy, "cairo_destroy", &why) &&
         gobject.Resolve(svg.object_unref, "g_object_unref", &why) &&
         glib.Resolve(svg.error_free, "g_error_free", &why);
    if (!ok) {
      failure = "SVG pictures cannot be drawn: " + why;
      Log::Error("SvgRasterizer: " + failure);
    }
  });
  // The stored text serves later callers too, since the loading code does not run again for them.
  // IntrinsicSize passes no `error`.
  if (!ok && error) *error = failure;
  return ok ? &svg : nullptr;
}

// Returns a handle the caller must release with object_unref, or null with `error` filled in if it
// was given.
RsvgHandle* Parse(const Svg& lib, std::string_view svg, std::string* error) {
  GError* err = nullptr;
  RsvgHandle* h = lib.new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &err);
  // The message belongs to the GError, so it is copied before the next line frees it.
  if (!h && error) *error = err ? err->message : "not an SVG picture";
  if (err) lib.error_free(err);
  return h;
}

}  // namespace

// The outputs count only when this returns true: a zero size may already have been written to them
// by then.
bool SvgRasterizer::IntrinsicSize(std::string_view svg, double& width, double& height) {
  const Svg* lib = LoadSvg(nullptr);
  if (!lib) return false;
  RsvgHandle* h = Parse(*lib, svg, nullptr);
  if (!h) return false;
  // The resolution turns physical units into pixels, so it is set before the size is asked for: at
  // 96, a width of 1in is 96 pixels. Rasterize uses the same value, so both see one size.
  lib->set_dpi(h, 96);
  bool ok = lib->intrinsic_size_in_pixels(h, &width, &height) && width > 0 && height > 0;
  lib->object_unref(h);
  return ok;
}

// The caller owns the returned surface. After parsing there is one way out, so the handle, context
// and cairo surface are released whether or not drawing works.
SDL_Surface* SvgRasterizer::Rasterize(std::string_view svg, int width, int height, std::string* error) {
  if (width <= 0 || height <= 0) {
    if (error) *error = "empty size";
    return nullptr;
  }
  const Svg* lib = LoadSvg(error);
  if (!lib) return nullptr;
  RsvgHandle* h = Parse(*lib, svg, error);
  if (!h) return nullptr;
  lib->set_dpi(h, 96);
  // Cairo reports a failed allocation through the surface's status, not a null pointer, so the
  // calls below can go on and the status is tested before pixels are read.
  cairo_surface_t* surface = lib->image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = lib->create(surface);
  // Used as it stands when the picture gives no size in pixels: librsvg then fits the document
  // into the whole raster.
  RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
  // Stretched (by less than a pixel) to fill the raster exactly, so its edges are whole and
  // pictures tiled edge to edge show no seam.
  double iw = 0, ih = 0;
  if (lib->intrinsic_size_in_pixels(h, &iw, &ih) && iw > 0 && ih > 0) {
    // A picture 10.4 wide drawn into 11 pixels is scaled by 11 / 10.4, about 1.058. Each axis has
    // its own factor.
    lib->scale(cr, width / iw, height / ih);
    // The viewport is in units before scaling, so it must become the picture's own size; the
    // raster's size here would apply the scale twice.
    viewport = {0, 0, iw, ih};
  }
  GError* err = nullptr;
  const bool drawn = lib->render_document(h, cr, &viewport, &err);
  if (!drawn && error) *error = err ? err->message : "cannot draw the picture";
  if (err) lib->error_free(err);
  // Only the context and handle go here; the surface stays until its pixels are copied.
  lib->destroy(cr);
  lib->object_unref(h);
  SDL_Surface* out = nullptr;
  if (drawn && lib->surface_status(surface) == CAIRO_STATUS_SUCCESS) {
    // Cairo may hold back drawing, so it must be flushed before its memory is read directly.
    lib->surface_flush(surface);
    out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (out) {
      // Cairo keeps premultiplied ARGB in native words; textures hold straight RGBA bytes.
      const unsigned char* data = lib->image_surface_get_data(surface);
      // Rows may be padded, and differently in the two surfaces, so each is stepped by its own
      // stride or pitch.
      const int stride = lib->image_surface_get_stride(surface);
      for (int y = 0; y < height; ++y) {
        const auto* in = data + static_cast<std::ptrdiff_t>(y) * stride;
        auto* o = static_cast<std::uint8_t*>(out->pixels) + static_cast<std::ptrdiff_t>(y) * out->pitch;
        for (int x = 0; x < width; ++x) {
          std::uint32_t p;
          // Copying the whole word keeps the shifts below right on either byte order.
          std::memcpy(&p, in + x * 4, 4);
          const unsigned a = p >> 24;
          const unsigned r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
          // Undoes the premultiplying, with a / 2 added to round to nearest: alpha 128 and red 64
          // give (16320 + 64) / 128 = 128. A premultiplied channel is at most its alpha, so the
          // result stays within 255; alpha 0 gives 0 instead of dividing by it.
          o[x * 4 + 0] = static_cast<std::uint8_t>(a ? (r * 255 + a / 2) / a : 0);
          o[x * 4 + 1] = static_cast<std::uint8_t>(a ? (g * 255 + a / 2) / a : 0);
          o[x * 4 + 2] = static_cast<std::uint8_t>(a ? (b * 255 + a / 2) / a : 0);
          o[x * 4 + 3] = static_cast<std::uint8_t>(a);
        }
      }
    } else if (error) {
      *error = SDL_GetError();
    }
  }
  lib->surface_destroy(surface);
  return out;
}

}  // namespace kelvora::platform
