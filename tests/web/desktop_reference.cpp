// SPDX-License-Identifier: GPL-3.0-or-later
// web-desktop-reference PICTURES_DIR SOUNDS_DIR OUT_DIR LONG_SIDE: what the desktop game makes of
// its data, for the browser check (tests/web/) to compare the web build's with:
// - every SVG picture under PICTURES_DIR (but test/) drawn as the desktop draws it (SvgRasterizer),
//   its longer side LONG_SIDE pixels, into OUT_DIR/pictures/N.rgba (RGBA, straight alpha, row
//   after row), listed in OUT_DIR/pictures/index.txt as "N WIDTH HEIGHT relative/path.svg";
// - every Ogg Vorbis sound under SOUNDS_DIR decoded as the desktop decodes it (DecodeVorbis),
//   listed in OUT_DIR/sounds.txt as "CHANNELS RATE FRAMES relative/path.ogg".
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/VorbisDecoder.h"
#include "platform/render/SvgRasterizer.h"

namespace fs = std::filesystem;
using kelvora::platform::SvgRasterizer;

namespace {

// The files under root with that extension, relative to it and sorted, but those under test/.
std::vector<fs::path> Files(const fs::path& root, const char* extension) {
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    const fs::path rel = fs::relative(e.path(), root);
    if (e.is_regular_file() && e.path().extension() == extension && *rel.begin() != "test") files.push_back(rel);
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

int Sounds(const fs::path& root, const fs::path& out) {
  std::ofstream list(out / "sounds.txt");
  int failed = 0;
  for (const fs::path& rel : Files(root, ".ogg")) {
    const std::string bytes = Read(root / rel);
    kelvora::platform::VorbisPcm pcm;
    std::string error;
    if (!kelvora::platform::DecodeVorbis(std::as_bytes(std::span(bytes.data(), bytes.size())), pcm, &error)) {
      std::fprintf(stderr, "web-desktop-reference: %s: %s\n", rel.c_str(), error.c_str());
      ++failed;
      continue;
    }
    list << pcm.channels << ' ' << pcm.rate << ' ' << pcm.samples.size() / static_cast<std::size_t>(pcm.channels) << ' '
         << rel.string() << '\n';
  }
  return failed;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: web-desktop-reference PICTURES_DIR SOUNDS_DIR OUT_DIR LONG_SIDE\n");
    return 2;
  }
  const fs::path root = argv[1], sounds = argv[2], top = argv[3], out = top / "pictures";
  const int longSide = std::atoi(argv[4]);
  if (longSide < 8 || longSide > 2048) {
    std::fprintf(stderr, "web-desktop-reference: LONG_SIDE must be 8 to 2048\n");
    return 2;
  }
  const std::vector<fs::path> pictures = Files(root, ".svg");
  fs::create_directories(out);
  std::ofstream index(out / "index.txt");
  int n = 0, failed = 0;
  for (const fs::path& rel : pictures) {
    const std::string svg = Read(root / rel);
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
      std::fprintf(stderr, "web-desktop-reference: %s: %s\n", rel.c_str(), error.c_str());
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
  failed += Sounds(sounds, top);
  std::printf("web-desktop-reference: %d pictures and the sounds of %s into %s\n", n, sounds.c_str(), top.c_str());
  return failed ? 1 : 0;
}
