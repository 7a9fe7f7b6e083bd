// SPDX-License-Identifier: GPL-3.0-or-later
// Rasterizes every SVG picture of the game at its drawn size on the 1080p reference screen with
// SDL_image (what the game uses) and with librsvg, and prints for each the time of both and how
// far their pixels differ: the share of pixels that differ by more than 20 % in a channel, and
// the mean difference. Pictures are written side by side for the worst ones (to look at them).
// Built and run by compare.sh.
#include <SDL.h>
#include <SDL_image.h>
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Pixels lie row by row without padding, four bytes each in the order R, G, B, A, so pixel (x, y)
// starts at byte (y * w + x) * 4. A width of zero means that rasterizing failed.
struct Raster {
  int w = 0, h = 0;
  std::vector<unsigned char> rgba;  // straight alpha
};

// A height of 0 asks for the picture's natural size; any other height scales it and lets the width
// follow the aspect ratio. The conversion and the copy below are part of the time that main
// measures.
Raster WithSdlImage(const std::string& svg, int h) {
  // The stream reads the string's own bytes, so svg has to outlive it. The loader does not close
  // the stream, hence the explicit close.
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, 0, h);
  SDL_RWclose(rw);
  Raster r;
  if (!s) return r;
  // RGBA32 means R, G, B, A in memory whatever the machine's byte order, so the channels can be
  // indexed by byte afterwards.
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  r.w = c->w, r.h = c->h;
  r.rgba.resize(static_cast<size_t>(r.w) * r.h * 4);
  for (int y = 0; y < r.h; ++y)
    std::copy_n(static_cast<unsigned char*>(c->pixels) + y * c->pitch, r.w * 4, r.rgba.data() + y * r.w * 4);
  SDL_FreeSurface(c);
  return r;
}

Raster WithRsvg(const std::string& svg, int w, int h) {
  Raster r;
  GError* err = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &err);
  if (!handle) {
    if (err) g_error_free(err);
    return r;
  }
  // The caller passes the size of the SDL_image raster as w and h, which lets Compare match the
  // two pixel by pixel.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(surface);
  RsvgRectangle viewport{0, 0, static_cast<double>(w), static_cast<double>(h)};
  rsvg_handle_render_document(handle, cr, &viewport, &err);
  if (err) g_error_free(err);
  // Cairo may hold back drawing; its pixels may be read directly only after a flush.
  cairo_surface_flush(surface);
  r.w = w, r.h = h;
  r.rgba.resize(static_cast<size_t>(w) * h * 4);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t p;
      std::memcpy(&p, data + y * stride + x * 4, 4);  // premultiplied ARGB, native order
      unsigned a = p >> 24, rr = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
      unsigned char* o = r.rgba.data() + (static_cast<size_t>(y) * w + x) * 4;
      // Undoes the premultiplication: a stored red of 64 at alpha 128 becomes 64 * 255 / 128 =
      // 127. Alpha 0 would divide by zero and has no colour to recover, and the minimum keeps
      // rounding from passing 255.
      o[0] = a ? static_cast<unsigned char>(std::min(255u, rr * 255 / a)) : 0;
      o[1] = a ? static_cast<unsigned char>(std::min(255u, g * 255 / a)) : 0;
      o[2] = a ? static_cast<unsigned char>(std::min(255u, b * 255 / a)) : 0;
      o[3] = static_cast<unsigned char>(a);
    }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  g_object_unref(handle);
  return r;
}

// Compared over white, as pictures are seen over light backgrounds.
void Compare(const Raster& a, const Raster& b, double& share, double& mean) {
  long bad = 0;
  double sum = 0;
  // Only the area common to both is compared, while each raster is still indexed with its own
  // width.
  const int w = std::min(a.w, b.w), h = std::min(a.h, b.h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const unsigned char* p = a.rgba.data() + (static_cast<size_t>(y) * a.w + x) * 4;
      const unsigned char* q = b.rgba.data() + (static_cast<size_t>(y) * b.w + x) * 4;
      double worst = 0;
      for (int c = 0; c < 3; ++c) {
        // Black at alpha 128 over white gives 127. Fully transparent pixels come out white
        // whatever their colour bytes hold, so invisible colours never count as a difference.
        double u = (p[c] * p[3] + 255.0 * (255 - p[3])) / 255.0, v = (q[c] * q[3] + 255.0 * (255 - q[3])) / 255.0;
        worst = std::max(worst, std::fabs(u - v) / 255.0);
      }
      sum += worst;
      // The worst channel decides: more than 0.2 of the range, that is over 51 levels of 255.
      bad += worst > 0.2;
    }
  share = w * h ? static_cast<double>(bad) / (w * h) : 1;
  mean = w * h ? sum / (w * h) : 1;
}

void SaveSideBySide(const Raster& a, const Raster& b, const std::string& path) {
  // The 8 extra columns stay white as a gap between the two pictures, and the taller one sets the
  // height.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, a.w + b.w + 8, std::max(a.h, b.h), 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
  auto put = [&](const Raster& r, int x0) {
    for (int y = 0; y < r.h; ++y)
      for (int x = 0; x < r.w; ++x) {
        const unsigned char* p = r.rgba.data() + (static_cast<size_t>(y) * r.w + x) * 4;
        unsigned char* o = static_cast<unsigned char*>(s->pixels) + y * s->pitch + (x0 + x) * 4;
        for (int c = 0; c < 3; ++c) o[c] = static_cast<unsigned char>((p[c] * p[3] + 255 * (255 - p[3])) / 255);
        o[3] = 255;
      }
  };
  put(a, 0);
  put(b, a.w + 8);
  IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
}

int main(int argc, char** argv) {
  const fs::path root = argc > 1 ? argv[1] : "assets/pictures";
  const std::string outDir = argc > 2 ? argv[2] : "/tmp";
  struct Row {
    std::string name;
    double sdlMs, rsvgMs, share, mean;
  };
  std::vector<Row> rows;
  double sdlTotal = 0, rsvgTotal = 0;
  for (auto& e : fs::recursive_directory_iterator(root)) {
    if (e.path().extension() != ".svg" || e.path().string().find("/test/") != std::string::npos) continue;
    std::ifstream in(e.path());
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string svg = ss.str();
    // This first raster gives the natural size and drops the pictures that SDL_image cannot load.
    Raster natural = WithSdlImage(svg, 0);
    if (natural.w == 0) continue;
    // Drawn size at 1080p is the natural size (100 px per world unit); capped like the game's rasters.
    int h = natural.h, w = natural.w;
    // The height is worked out before w is overwritten: 4096 x 1000 becomes 2048 x 500.
    if (w > 2048) h = static_cast<int>(std::ceil(h * 2048.0 / w)), w = 2048;
    Raster a, b;
    double best[2] = {1e9, 1e9};
    // The best of three rounds is kept for each library, which filters out interruptions by other
    // work. The pixels compared are those of the last round.
    for (int k = 0; k < 3; ++k) {
      auto t0 = Clock::now();
      a = WithSdlImage(svg, h);
      auto t1 = Clock::now();
      b = WithRsvg(svg, a.w, a.h);
      auto t2 = Clock::now();
      best[0] = std::min(best[0], std::chrono::duration<double, std::milli>(t1 - t0).count());
      best[1] = std::min(best[1], std::chrono::duration<double, std::milli>(t2 - t1).count());
    }
    double share = 1, mean = 1;
    Compare(a, b, share, mean);
    rows.push_back({fs::relative(e.path(), root).string(), best[0], best[1], share, mean});
    sdlTotal += best[0];
    rsvgTotal += best[1];
    if (share > 0.01) {
      std::string name = fs::relative(e.path(), root).string();
      // Folders become part of the file name, as in a/b.svg to a_b.svg.png, so that no subfolder
      // is needed in the output.
      std::replace(name.begin(), name.end(), '/', '_');
      SaveSideBySide(a, b, outDir + "/" + name + ".png");
    }
  }
  std::sort(rows.begin(), rows.end(), [](const Row& x, const Row& y) { return x.share > y.share; });
  std::printf("%-44s %10s %10s %9s %8s\n", "picture (drawn at 1080p)", "SDL_image", "librsvg", "differ", "mean");
  for (const Row& r : rows)
    std::printf("%-44s %8.2fms %8.2fms %8.2f%% %7.3f\n", r.name.c_str(), r.sdlMs, r.rsvgMs, r.share * 100, r.mean);
  // The lower bound on the divisor keeps the ratio finite when no picture was measured.
  std::printf("\n%zu pictures: SDL_image %.1f ms in all, librsvg %.1f ms in all (ratio librsvg / SDL_image %.2f)\n",
              rows.size(), sdlTotal, rsvgTotal, rsvgTotal / std::max(sdlTotal, 1e-9));
  return 0;
}
