// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/render/Picture.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <utility>
#include <pugixml.hpp>

#include "platform/base/Hash.h"
#include "platform/base/Log.h"
#include "platform/render/ColorPattern.h"
#include "platform/render/RasterDiskCache.h"
#include "platform/render/RasterWorkers.h"
#include "platform/render/SvgRasterizer.h"

namespace kelvora::platform {

// The SVG text and its content hash, shared with the jobs rasterizing it.
struct Picture::Source {
  std::string svg;
  int pattern = -1;  // a ColorPattern kind: the raster keeps only that pattern's marks
  std::once_flag hashed;
  std::string hash;
  const std::string& Hash() {
    std::call_once(hashed, [this] {
      hash = Hash::Sha1Hex(svg);
      if (pattern >= 0) hash += "-p" + std::to_string(pattern) + "v" + std::to_string(ColorPattern::Version);
    });
    return hash;
  }
};

namespace {

bool g_deferMisses = false;
int g_misses = 0;
long long g_frame = 1;
std::size_t g_heldBytes = 0;

std::size_t Bytes(const TexturePtr& t) {
  return t ? static_cast<std::size_t>(t->width()) * static_cast<std::size_t>(t->height()) * 4 : 0;
}

// True when every pixel of an RGBA32 surface is the same (a veil, a plain panel).
bool Uniform(const SDL_Surface* s) {
  const auto* first = static_cast<const std::uint32_t*>(s->pixels);
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if (row[x] != *first) return false;
  }
  return true;
}

// A length in pixels: a plain number or one ending in "px"; 0 for anything else.
float Length(const char* text) {
  if (!text || !*text) return 0;
  char* end = nullptr;
  float v = std::strtof(text, &end);
  if (end == text || !(v > 0) || !std::isfinite(v)) return 0;
  while (*end == ' ') ++end;
  if (*end == '\0' || (end[0] == 'p' && end[1] == 'x' && end[2] == '\0')) return v;
  return 0;
}

// The size the rasterizer gives the picture at its natural size, read from the root element's
// width and height (or its viewBox), without rasterizing it. False when the text is not SVG.
bool NaturalSize(const std::string& text, Vector2& size, bool& known) {
  pugi::xml_document doc;
  if (!doc.load_buffer(text.data(), text.size(), pugi::parse_default & ~pugi::parse_escapes)) return false;
  pugi::xml_node root = doc.document_element();
  if (std::string_view(root.name()) != "svg") return false;
  float w = Length(root.attribute("width").value()), h = Length(root.attribute("height").value());
  known = true;
  if (w > 0 && h > 0) {
    size = {w, h};
    return true;
  }
  float vx = 0, vy = 0, vw = 0, vh = 0;
  const char* vb = root.attribute("viewBox").value();
  char* p = const_cast<char*>(vb);
  float* out[4] = {&vx, &vy, &vw, &vh};
  for (float* o : out) {
    while (*p == ' ' || *p == ',') ++p;
    char* end = nullptr;
    *o = std::strtof(p, &end);
    if (end == p) break;
    p = end;
  }
  if (vw > 0 && vh > 0 && !(root.attribute("width") || root.attribute("height"))) {
    size = {vw, vh};
    return true;
  }
  known = false;  // sizes in other units: let the rasterizer say
  return true;
}

}  // namespace

Picture::~Picture() { DropRasters(-1); }

std::shared_ptr<Picture> Picture::FromSvg(std::string name, std::string svgText) {
  Vector2 natural;
  bool known = false;
  if (!NaturalSize(svgText, natural, known)) {
    Log::Error("Picture: \"" + name + "\" is not a readable SVG picture");
    return nullptr;
  }
  if (!known) {
    double w = 0, h = 0;
    if (!SvgRasterizer::IntrinsicSize(svgText, w, h)) {
      Log::Error("Picture: \"" + name + "\" is not a readable SVG picture");
      return nullptr;
    }
    natural = {static_cast<float>(w), static_cast<float>(h)};
  }
  auto p = std::shared_ptr<Picture>(new Picture());
  p->name_ = std::move(name);
  p->source_ = std::make_shared<Source>();
  p->source_->svg = std::move(svgText);
  p->naturalSize_ = natural;
  p->pixelSize_ = {std::ceil(natural.x), std::ceil(natural.y)};
  return p;
}

std::shared_ptr<const Picture> Picture::Patterned(const std::shared_ptr<const Picture>& base, int kind) {
  if (!base || !base->source_ || kind < 0 || kind >= ColorPattern::Count) return nullptr;
  // One patterned copy per picture and kind, kept while someone draws it.
  static std::map<std::pair<const Picture*, int>, std::weak_ptr<const Picture>> made;
  auto& slot = made[{base.get(), kind}];
  if (auto p = slot.lock(); p && p->source_->svg == base->source_->svg) return p;
  auto p = std::shared_ptr<Picture>(new Picture());
  p->name_ = base->name_ + "#" + std::string(ColorPattern::Name(kind));
  p->source_ = std::make_shared<Source>();
  p->source_->svg = base->source_->svg;
  p->source_->pattern = kind;
  p->naturalSize_ = base->naturalSize_;
  p->pixelSize_ = base->pixelSize_;
  slot = p;
  return p;
}

std::shared_ptr<Picture> Picture::FromTexture(std::string name, TexturePtr texture) {
  if (!texture) return nullptr;
  auto p = std::shared_ptr<Picture>(new Picture());
  p->name_ = std::move(name);
  p->fixed_ = std::move(texture);
  p->pixelSize_ = {static_cast<float>(p->fixed_->width()), static_cast<float>(p->fixed_->height())};
  return p;
}

int Picture::BucketFor(float heightPx) {
  // Steps of 1, 1.5, 2, 3, 4, 6 ... times 8: a picture is never rasterized more than 1.5 times
  // larger than drawn, and a slowly growing picture is rasterized only a few times.
  int h = 8;
  while (h < MaxRasterSide && h < heightPx) {
    bool power = (h & (h - 1)) == 0;
    h = power ? h + h / 2 : (h / 3) * 4;
  }
  return std::min(h, MaxRasterSide);
}

void Picture::SetDeferMisses(bool on) { g_deferMisses = on; }

int Picture::TakeMisses() { return std::exchange(g_misses, 0); }

void Picture::NextFrame() { ++g_frame; }

std::size_t Picture::HeldBytes() { return g_heldBytes; }

void Picture::DropRasters(long long before) const {
  for (auto it = rasters_.begin(); it != rasters_.end();) {
    if (before < 0 || it->second.lastUsed < before) {
      g_heldBytes -= Bytes(it->second.texture);
      it = rasters_.erase(it);
    } else {
      ++it;
    }
  }
}

void Picture::TrimRasters(const std::vector<const Picture*>& pictures) {
  constexpr long long kIdleFrames = 1200;  // about 20 seconds
  struct Held {
    long long lastUsed;
    const Picture* picture;
    int key;
  };
  std::vector<Held> held;
  for (const Picture* p : pictures) {
    if (g_frame > kIdleFrames) p->DropRasters(g_frame - kIdleFrames);
    for (auto& [key, e] : p->rasters_) held.push_back({e.lastUsed, p, key});
  }
  if (g_heldBytes <= RasterBudgetBytes) return;
  std::sort(held.begin(), held.end(), [](const Held& a, const Held& b) { return a.lastUsed < b.lastUsed; });
  for (const Held& h : held) {
    if (g_heldBytes <= RasterBudgetBytes || h.lastUsed >= g_frame - 1) break;
    auto it = h.picture->rasters_.find(h.key);
    g_heldBytes -= Bytes(it->second.texture);
    h.picture->rasters_.erase(it);
  }
}

std::shared_ptr<RasterJob> Picture::Start(int height, int width) const {
  // The size the rasterizer will give it, for the disk cache's name.
  const int h = width > 0 ? static_cast<int>(std::ceil(naturalSize_.y * width / naturalSize_.x)) : height;
  const int w = width > 0 ? width : static_cast<int>(std::ceil(naturalSize_.x * height / naturalSize_.y));
  std::shared_ptr<Source> src = source_;
  // Hashed here, on the main thread: OpenSSL keeps per-thread state that worker threads would
  // have to clean up.
  std::string hash = src->Hash();
  return RasterWorkers::Run([src, hash, w, h](RasterJob& job) {
    std::string problem;
    if (SDL_Surface* cached = RasterDiskCache::Load(hash, w, h, &problem)) {
      job.surface = cached;
      job.fromDisk = true;
      job.uniform = Uniform(cached);
      job.display = Texture::MakeDisplayCopy(cached, job.opaque);
      return;
    }
    if (!problem.empty()) job.note = "cached raster " + std::to_string(w) + "x" + std::to_string(h) + " " + problem + ", made again";
    SDL_Surface* s = SvgRasterizer::Rasterize(src->svg, w, h, &job.error);
    if (!s) return;
    if (src->pattern >= 0) ColorPattern::CutToFill(s, src->pattern);
    RasterDiskCache::Store(hash, s);
    job.surface = s;
    job.uniform = Uniform(s);
    job.display = Texture::MakeDisplayCopy(s, job.opaque);
  });
}

TexturePtr Picture::Collect(int key, RasterJob& job) const {
  pending_.erase(key);  // `job` stays alive through the caller's reference
  if (!job.note.empty()) Log::Warning("Picture: \"" + name_ + "\": " + job.note);
  SDL_Surface* s = std::exchange(job.surface, nullptr);
  TexturePtr t = Texture::FromSurface(s);
  if (!t) {
    failed_ = true;
    Log::Error("Picture: cannot rasterize \"" + name_ + "\" at " + std::to_string(key) + " px" +
               (job.error.empty() ? "" : ": " + job.error));
    return nullptr;
  }
  t->SetDisplayCopy(std::exchange(job.display, nullptr), job.opaque);
  rasters_[key] = {t, g_frame};
  if (job.uniform) uniform_ = true;
  g_heldBytes += Bytes(t);
  return t;
}

TexturePtr Picture::Fallback(int key) const {
  // The nearest bucket already made, the larger one first (it scales down cleanly).
  auto above = rasters_.lower_bound(key);
  auto it = above != rasters_.end() ? above : (rasters_.empty() ? rasters_.end() : std::prev(rasters_.end()));
  if (it == rasters_.end()) return nullptr;
  it->second.lastUsed = g_frame;
  return it->second.texture;
}

void Picture::Prefetch(float heightPx) const {
  if (fixed_ || failed_) return;
  // A plain colour looks the same from the smallest raster, however large it is drawn.
  int h = uniform_ ? BucketFor(0) : BucketFor(heightPx);
  float aspect = pixelSize_.x / pixelSize_.y;
  int width = 0;
  if (h * aspect > MaxRasterSide) {
    h = std::max(1, static_cast<int>(MaxRasterSide / aspect));
    width = MaxRasterSide;
  }
  if (rasters_.count(h) || pending_.count(h)) return;
  pending_[h] = Start(h, width);
}

TexturePtr Picture::Raster(float heightPx) const {
  if (fixed_) return fixed_;
  // A plain colour looks the same from the smallest raster, however large it is drawn.
  int h = uniform_ ? BucketFor(0) : BucketFor(heightPx);
  float aspect = pixelSize_.x / pixelSize_.y;
  // A wide picture at the width limit is sized by its width, so its last column is whole (a
  // fractional one would show as a faint seam where strips are tiled).
  int width = 0;
  if (h * aspect > MaxRasterSide) {
    h = std::max(1, static_cast<int>(MaxRasterSide / aspect));
    width = MaxRasterSide;
  }
  if (auto it = rasters_.find(h); it != rasters_.end()) {
    it->second.lastUsed = g_frame;
    return it->second.texture;
  }
  if (failed_) return nullptr;
  auto pit = pending_.find(h);
  if (pit == pending_.end()) pit = pending_.emplace(h, Start(h, width)).first;
  std::shared_ptr<RasterJob> job = pit->second;
  if (job->done.load(std::memory_order_acquire)) return Collect(h, *job);
  if (TexturePtr stand = Fallback(h)) return stand;
  if (g_deferMisses) {
    ++g_misses;
    return nullptr;
  }
  RasterWorkers::Wait(*job);
  return Collect(h, *job);
}

}  // namespace kelvora::platform
