// SPDX-License-Identifier: GPL-3.0-or-later
// web-picture-pixels PICTURES_DIR OUT_DIR LONG_SIDE: draws every SVG picture under PICTURES_DIR
// (but test/) the way the desktop game does (SvgRasterizer), its longer side LONG_SIDE pixels,
// into OUT_DIR/N.rgba (RGBA, straight alpha, row after row), and lists them in OUT_DIR/index.txt
// as "N WIDTH HEIGHT relative/path.svg", for the browser check to draw the same and compare.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/render/SvgRasterizer.h"

namespace fs = std::filesystem;
using kelvora::platform::SvgRasterizer;

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: web-picture-pixels PICTURES_DIR OUT_DIR LONG_SIDE\n");
    return 2;
  }
  const fs::path root = argv[1], out = argv[2];
  const int longSide = std::atoi(argv[3]);
  if (longSide < 8 || longSide > 2048) {
    std::fprintf(stderr, "web-picture-pixels: LONG_SIDE must be 8 to 2048\n");
    return 2;
  }
  std::vector<fs::path> pictures;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    const fs::path rel = fs::relative(e.path(), root);
    if (e.is_regular_file() && e.path().extension() == ".svg" && *rel.begin() != "test") pictures.push_back(rel);
  }
  std::sort(pictures.begin(), pictures.end());
  fs::create_directories(out);
  std::ofstream index(out / "index.txt");
  int n = 0, failed = 0;
  for (const fs::path& rel : pictures) {
    std::ifstream in(root / rel, std::ios::binary);
    const std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    double w = 0, h = 0;
    std::string error;
    SDL_Surface* s = nullptr;
    int pw = 0, ph = 0;
    if (SvgRasterizer::IntrinsicSize(svg, w, h) && w > 0 && h > 0) {
      const double scale = longSide / std::max(w, h);
      pw = std::max(1, static_cast<int>(std::lround(w * scale)));
      ph = std::max(1, static_cast<int>(std::lround(h * scale)));
      s = SvgRasterizer::Rasterize(svg, pw, ph, &error);
    } else {
      error = "no size";
    }
    if (!s) {
      std::fprintf(stderr, "web-picture-pixels: %s: %s\n", rel.c_str(), error.c_str());
      ++failed;
      continue;
    }
    std::ofstream raster(out / (std::to_string(n) + ".rgba"), std::ios::binary);
    for (int y = 0; y < ph; ++y)
      raster.write(static_cast<const char*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch, pw * 4);
    SDL_FreeSurface(s);
    index << n << ' ' << pw << ' ' << ph << ' ' << rel.string() << '\n';
    ++n;
  }
  std::printf("web-picture-pixels: %d pictures drawn into %s\n", n, out.c_str());
  return failed ? 1 : 0;
}
