/*
 * Draws SVG text into an SDL surface of an exact pixel size, or reports the size the document
 * itself asks for. Both entry points parse the text afresh and release the handle before
 * returning, so nothing is kept between calls. Rasterize renders through a cairo image and then
 * converts its pixels; the caller owns the surface it returns.
 */
#include "platform/render/SvgRasterizer.h"

#include <SDL.h>
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cstring>

namespace kelvora::platform {
namespace {

// The caller must unref the handle. The GError is freed here, so its message is copied out first.
RsvgHandle* Parse(std::string_view svg, std::string* error) {
  GError* err = nullptr;
  RsvgHandle* h = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &err);
  if (!h && error) *error = err ? err->message : "not an SVG picture";
  if (err) g_error_free(err);
  return h;
}

}  // namespace

bool SvgRasterizer::IntrinsicSize(std::string_view svg, double& width, double& height) {
  RsvgHandle* h = Parse(svg, nullptr);
  if (!h) return false;
  // Same resolution as in Rasterize, so physical units such as inches give the same pixel size in
  // both.
  rsvg_handle_set_dpi(h, 96);
  bool ok = rsvg_handle_get_intrinsic_size_in_pixels(h, &width, &height) && width > 0 && height > 0;
  g_object_unref(h);
  return ok;
}

SDL_Surface* SvgRasterizer::Rasterize(std::string_view svg, int width, int height, std::string* error) {
  if (width <= 0 || height <= 0) {
    if (error) *error = "empty size";
    return nullptr;
  }
  RsvgHandle* h = Parse(svg, error);
  if (!h) return nullptr;
  rsvg_handle_set_dpi(h, 96);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
  // Stretched (by less than a pixel) to fill the raster exactly, so its edges are whole and
  // pictures tiled edge to edge show no seam.
  double iw = 0, ih = 0;
  if (rsvg_handle_get_intrinsic_size_in_pixels(h, &iw, &ih) && iw > 0 && ih > 0) {
    // The viewport is in the document's units once the scale is set: a 100-unit width on a
    // 200-pixel raster gives scale 2 and viewport width 100.
    cairo_scale(cr, width / iw, height / ih);
    viewport = {0, 0, iw, ih};
  }
  GError* err = nullptr;
  const bool drawn = rsvg_handle_render_document(h, cr, &viewport, &err);
  if (!drawn && error) *error = err ? err->message : "cannot draw the picture";
  if (err) g_error_free(err);
  cairo_destroy(cr);
  g_object_unref(h);
  SDL_Surface* out = nullptr;
  // Cairo reports a failed creation through the surface's status, not a null pointer, so this
  // check also covers the create call above.
  if (drawn && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
    cairo_surface_flush(surface);
    out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (out) {
      // Cairo keeps premultiplied ARGB in native words; textures hold straight RGBA bytes.
      const unsigned char* data = cairo_image_surface_get_data(surface);
      const int stride = cairo_image_surface_get_stride(surface);
      for (int y = 0; y < height; ++y) {
        const auto* in = data + static_cast<std::ptrdiff_t>(y) * stride;
        auto* o = static_cast<std::uint8_t*>(out->pixels) + static_cast<std::ptrdiff_t>(y) * out->pitch;
        for (int x = 0; x < width; ++x) {
          std::uint32_t p;
          std::memcpy(&p, in + x * 4, 4);
          const unsigned a = p >> 24;
          const unsigned r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
          // Undoes the premultiplication, rounding to nearest: alpha 128 with red 64 gives (64 *
          // 255 + 64) / 128 = 128. Zero alpha would divide by zero, so it yields black.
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
  cairo_surface_destroy(surface);
  return out;
}

}  // namespace kelvora::platform
