// SPDX-License-Identifier: GPL-3.0-or-later
// The browser's SVG rasterizer: SDL_image's SVG loader, linked into the program (librsvg,
// cairo and GLib are not there). It draws the same pictures with nearly the same pixels.
#include "platform/render/SvgRasterizer.h"

#include <emscripten.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

namespace kelvora::platform {
namespace {

SDL_Surface* Load(const std::string& svg, std::string* error) {
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, 0, 0) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (!s && error) *error = std::string("not an SVG picture: ") + IMG_GetError();
  return s;
}

// The root element's start tag, as [begin, end) offsets; false when there is none.
bool RootTag(const std::string& svg, std::size_t& begin, std::size_t& end) {
  begin = svg.find("<svg");
  while (begin != std::string::npos && begin + 4 < svg.size() && !std::isspace(static_cast<unsigned char>(svg[begin + 4])) &&
         svg[begin + 4] != '>')
    begin = svg.find("<svg", begin + 4);
  if (begin == std::string::npos) return false;
  end = svg.find('>', begin);
  return end != std::string::npos;
}

}  // namespace

bool SvgRasterizer::IntrinsicSize(std::string_view svg, double& width, double& height) {
  SDL_Surface* s = Load(std::string(svg), nullptr);
  if (!s) return false;
  width = s->w;
  height = s->h;
  SDL_FreeSurface(s);
  return width > 0 && height > 0;
}

SDL_Surface* SvgRasterizer::Rasterize(std::string_view svgText, int width, int height, std::string* error) {
  if (width <= 0 || height <= 0) {
    if (error) *error = "empty size";
    return nullptr;
  }
  std::string svg(svgText);
  std::size_t begin = 0, end = 0;
  if (!RootTag(svg, begin, end)) {
    if (error) *error = "not an SVG picture";
    return nullptr;
  }
  // Stretched to fill the raster exactly (as on the desktop), so pictures tiled edge to edge
  // show no seam: the root's size becomes the raster's, its view box kept, its aspect let go.
  std::string tag = svg.substr(begin, end - begin);
  static const std::regex sizeAttr(R"re(\s(width|height|preserveAspectRatio)\s*=\s*("[^"]*"|'[^']*'))re");
  std::string rewritten = std::regex_replace(tag, sizeAttr, "");
  char size[160];
  std::snprintf(size, sizeof size, " width=\"%d\" height=\"%d\" preserveAspectRatio=\"none\"", width, height);
  rewritten += size;
  if (tag.find("viewBox") == std::string::npos) {
    // Without a view box the old size is the picture's frame.
    double iw = 0, ih = 0;
    if (!IntrinsicSize(svgText, iw, ih)) {
      if (error) *error = "not an SVG picture";
      return nullptr;
    }
    std::snprintf(size, sizeof size, " viewBox=\"0 0 %g %g\"", iw, ih);
    rewritten += size;
  }
  svg.replace(begin, end - begin, rewritten);
  SDL_Surface* s = Load(svg, error);
  if (!s) return nullptr;
  if (s->w == width && s->h == height && s->format->format == SDL_PIXELFORMAT_RGBA32) return s;
  // Never expected (the size is whole); kept exact for the callers all the same.
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (out) {
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
    SDL_BlitScaled(s, nullptr, out, nullptr);
  } else if (error) {
    *error = SDL_GetError();
  }
  SDL_FreeSurface(s);
  return out;
}

}  // namespace kelvora::platform

// For the browser checks (tests/web/): the page's JavaScript has pictures drawn here, to compare
// them with the desktop's.
extern "C" {

/// The SVG file at `path` drawn at width x height: RGBA, straight alpha, row after row, in memory
/// the page frees (free); null when it cannot be read or drawn.
EMSCRIPTEN_KEEPALIVE std::uint8_t* kelvora_probe_svg(const char* path, int width, int height) {
  std::ifstream in(path, std::ios::binary);
  const std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (svg.empty() || width <= 0 || height <= 0) return nullptr;
  SDL_Surface* s = kelvora::platform::SvgRasterizer::Rasterize(svg, width, height);
  if (!s) return nullptr;
  auto* out = static_cast<std::uint8_t*>(std::malloc(static_cast<std::size_t>(width) * height * 4));
  if (out) {
    for (int y = 0; y < height; ++y)
      std::memcpy(out + static_cast<std::size_t>(y) * width * 4,
                  static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch,
                  static_cast<std::size_t>(width) * 4);
  }
  SDL_FreeSurface(s);
  return out;
}

}  // extern "C"
