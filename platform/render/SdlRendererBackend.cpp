// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/render/SdlRendererBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/base/Log.h"
#include "platform/render/Material.h"
#include "platform/render/SoftwareQuad.h"

namespace kelvora::platform {
namespace {

constexpr float kEpsilon = 0.01f;

bool Same(float a, float b) { return std::fabs(a - b) <= kEpsilon; }

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  return h;
}

std::uint64_t HashBytes(std::uint64_t h, const void* data, size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  // FNV-1a over 8-byte words where possible.
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, p + i, 8);
    h = (h ^ w) * 0x100000001b3ULL;
  }
  for (; i < size; ++i) h = (h ^ p[i]) * 0x100000001b3ULL;
  return h;
}

SDL_Color ToSdl(Color c) {
  return {Color::ToByte(c.r), Color::ToByte(c.g), Color::ToByte(c.b), Color::ToByte(c.a)};
}

DisplayVertex Lerp(const DisplayVertex& a, const DisplayVertex& b, float t) {
  DisplayVertex v;
  v.x = a.x + (b.x - a.x) * t;
  v.y = a.y + (b.y - a.y) * t;
  v.u = a.u + (b.u - a.u) * t;
  v.v = a.v + (b.v - a.v) * t;
  v.color = Color(a.color.r + (b.color.r - a.color.r) * t, a.color.g + (b.color.g - a.color.g) * t,
                  a.color.b + (b.color.b - a.color.b) * t, a.color.a + (b.color.a - a.color.a) * t);
  return v;
}

// Keeps the part of a convex polygon on one side of an axis line (axis 0: x, 1: y). The
// crossing point is computed from the edge's end points in a fixed order, so two triangles
// sharing an edge get the same point and no hairline opens between them.
void ClipAxis(const std::vector<DisplayVertex>& in, std::vector<DisplayVertex>& out, int axis,
              float limit, bool keepBelow) {
  out.clear();
  auto coord = [axis](const DisplayVertex& v) { return axis == 0 ? v.x : v.y; };
  auto inside = [&](const DisplayVertex& v) {
    return keepBelow ? coord(v) <= limit : coord(v) >= limit;
  };
  for (size_t i = 0; i < in.size(); ++i) {
    const DisplayVertex& a = in[i];
    const DisplayVertex& b = in[(i + 1) % in.size()];
    bool ia = inside(a), ib = inside(b);
    if (ia) out.push_back(a);
    if (ia != ib) {
      const bool forward = coord(a) < coord(b) || (coord(a) == coord(b) && a.y < b.y);
      const DisplayVertex& p = forward ? a : b;
      const DisplayVertex& q = forward ? b : a;
      float d = coord(q) - coord(p);
      out.push_back(Lerp(p, q, d == 0 ? 0.f : (limit - coord(p)) / d));
    }
  }
}

// A texture holding `pixels` (ARGB8888). Streaming rather than static: the software renderer
// run-length encodes static textures at their first blit (a pass over every pixel, and undone
// again the first time the texture is scaled), which cost the first frame more than the copy.
SDL_Texture* MakeTexture(SDL_Renderer* renderer, SDL_Surface* pixels) {
  SDL_Texture* tex = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, pixels->w, pixels->h);
  if (!tex) return SDL_CreateTextureFromSurface(renderer, pixels);
  if (SDL_UpdateTexture(tex, nullptr, pixels->pixels, pixels->pitch) != 0) {
    SDL_DestroyTexture(tex);
    return SDL_CreateTextureFromSurface(renderer, pixels);
  }
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  return tex;
}

// Six indices making two triangles of four corners that cover each corner: the two corners
// both triangles use in `shared`, the other two in `alone`.
bool TwoTrianglesOfFour(const int* ix, int (&shared)[2], int (&alone)[2]) {
  int seen[4] = {0, 0, 0, 0};
  for (int i = 0; i < 6; ++i) {
    if (ix[i] < 0 || ix[i] > 3) return false;
    ++seen[ix[i]];
  }
  int ns = 0, na = 0;
  for (int i = 0; i < 4; ++i) {
    if (seen[i] == 2 && ns < 2) shared[ns++] = i;
    else if (seen[i] == 1 && na < 2) alone[na++] = i;
    else return false;
  }
  return ns == 2 && na == 2;
}

// Mirrors 32-bit pixels in place: bit 1 of `flip` left to right, bit 2 top to bottom.
void Mirror(SDL_Surface* pixels, int flip) {
  auto* base = static_cast<std::uint8_t*>(pixels->pixels);
  const int w = pixels->w, h = pixels->h, pitch = pixels->pitch;
  if (flip & 1)
    for (int y = 0; y < h; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(base + y * pitch);
      std::reverse(row, row + w);
    }
  if (flip & 2)
    for (int y = 0; y < h / 2; ++y)
      std::swap_ranges(base + y * pitch, base + y * pitch + w * 4, base + (h - 1 - y) * pitch);
}

// Pixels kept for plain blits: run-length encoded at their first blit, against the target's
// format, so runs of clear pixels are skipped, runs of opaque ones copied and only the soft
// edges blended. Their modes are set once and never changed (a change would decode them again,
// and encoding let go of the plain pixels).
SDL_Surface* ForPlainBlits(SDL_Surface* pixels) {
  SDL_SetSurfaceBlendMode(pixels, SDL_BLENDMODE_BLEND);
  SDL_SetSurfaceRLE(pixels, 1);
  return pixels;
}

using Box = SdlRendererBackend::Box;

SDL_Rect ToSdl(const Box& b) { return {b.x, b.y, b.w, b.h}; }

Box Intersect(const Box& a, const Box& b) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

Box Union(const Box& a, const Box& b) {
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

long long PixelsOf(const Box& b) { return static_cast<long long>(b.w) * b.h; }

bool Overlap(const Box& a, const Box& b) {
  return a.w > 0 && a.h > 0 && b.w > 0 && b.h > 0 && a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h &&
         b.y < a.y + a.h;
}

std::uint64_t ClearKey(Color c) {
  return (static_cast<std::uint64_t>(Color::ToByte(c.r)) << 16) | (Color::ToByte(c.g) << 8) | Color::ToByte(c.b);
}

}  // namespace

SdlRendererBackend::~SdlRendererBackend() {
  DropTextures();
  if (renderer_) SDL_DestroyRenderer(renderer_);
}

void SdlRendererBackend::SetRenderer(SDL_Renderer* renderer) { renderer_ = renderer; }

void SdlRendererBackend::DropTextures() {
  for (auto& [id, u] : textures_) Release(u);
  textures_.clear();
  DropScaled(true);
  commands_.clear();
  forceRedraw_ = true;
}

void SdlRendererBackend::Destroy(SDL_Texture* texture) {
  if (!texture) return;
  gone_.push_back(texture);
  if (auto it = plain_.find(texture); it != plain_.end()) {
    gone_.push_back(it->second);
    SDL_FreeSurface(it->second);
    plain_.erase(it);
  }
  SDL_DestroyTexture(texture);
}

void SdlRendererBackend::Release(Uploaded& u) {
  for (SDL_Texture* t : u.byFlip) Destroy(t);
  for (SDL_Surface* s : u.plainByFlip) SDL_FreeSurface(s);
  u.byFlip = {};
  u.plainByFlip = {};
}

bool SdlRendererBackend::WantsPlain(bool opaque) const { return !opaque && OwnSurface() != nullptr; }

void SdlRendererBackend::KeepPlain(SDL_Texture* texture, SDL_Surface* pixels, bool wanted) {
  if (wanted) plain_[texture] = ForPlainBlits(pixels);
  else SDL_FreeSurface(pixels);
}

SDL_Surface* SdlRendererBackend::PlainPicture(const TexturePtr& t, int flip) {
  auto it = textures_.find(t->id());
  if (it == textures_.end()) it = textures_.emplace(t->id(), Uploaded{t, {}}).first;
  SDL_Surface*& slot = it->second.plainByFlip[static_cast<size_t>(flip)];
  if (slot) return slot;
  bool opaque = false;
  SDL_Surface* pixels = flip == NoFlip ? t->TakeDisplayCopy(opaque) : nullptr;
  if (!pixels) pixels = SDL_ConvertSurfaceFormat(t->surface(), SDL_PIXELFORMAT_ARGB8888, 0);
  if (!pixels) {
    Log::Error(std::string("Display: cannot convert a picture: ") + SDL_GetError());
    return nullptr;
  }
  Mirror(pixels, flip);
  slot = ForPlainBlits(pixels);
  return slot;
}

SDL_Texture* SdlRendererBackend::Upload(const TexturePtr& t, int flip) {
  auto it = textures_.find(t->id());
  if (it == textures_.end()) it = textures_.emplace(t->id(), Uploaded{t, {}}).first;
  SDL_Texture*& slot = it->second.byFlip[static_cast<size_t>(flip)];
  if (slot) return slot;
  // ARGB8888 is the format SDL's blitters are fastest at (and the usual window format). Pictures
  // come with that copy made on the raster workers; others are converted here.
  bool madeOpaque = false;
  SDL_Surface* pixels = flip == NoFlip ? t->TakeDisplayCopy(madeOpaque) : nullptr;
  const bool made = pixels != nullptr;
  if (made) {
    it->second.opaque = madeOpaque;
  } else {
    pixels = SDL_ConvertSurfaceFormat(t->surface(), SDL_PIXELFORMAT_ARGB8888, 0);
    if (!pixels) {
      Log::Error(std::string("Display: cannot convert a texture: ") + SDL_GetError());
      return nullptr;
    }
  }
  if (made) {
    // Its opacity came with it.
  } else if (flip == NoFlip) {
    bool opaque = true;
    for (int y = 0; y < pixels->h && opaque; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(pixels->pixels) +
                                                               y * pixels->pitch);
      for (int x = 0; x < pixels->w; ++x)
        if ((row[x] >> 24) != 0xFF) {
          opaque = false;
          break;
        }
    }
    it->second.opaque = opaque;
  } else {
    // Mirrored copies are made once: the software renderer would otherwise copy the picture
    // for every flipped draw.
    Mirror(pixels, flip);
  }
  SDL_Texture* tex = MakeTexture(renderer_, pixels);
  SDL_FreeSurface(pixels);
  if (!tex) {
    Log::Error(std::string("Display: cannot upload a texture: ") + SDL_GetError());
    return nullptr;
  }
  slot = tex;
  return tex;
}

void SdlRendererBackend::BeginFrame(Color clear) {
  clear_ = clear;
  commands_.clear();
  vertices_.clear();
  indices_.clear();
  signature_ = Mix(0xcbf29ce484222325ULL, ClearKey(clear));
}

void SdlRendererBackend::Draw(const DrawCall& call) {
  if (!renderer_ || call.vertices.empty()) return;
  Command c;
  c.texture = call.texture;
  c.blend = call.blend;
  c.material = call.material;
  c.firstVertex = static_cast<std::uint32_t>(vertices_.size());
  c.vertexCount = static_cast<std::uint32_t>(call.vertices.size());
  c.firstIndex = static_cast<std::uint32_t>(indices_.size());
  c.indexCount = static_cast<std::uint32_t>(call.indices.size());
  vertices_.insert(vertices_.end(), call.vertices.begin(), call.vertices.end());
  indices_.insert(indices_.end(), call.indices.begin(), call.indices.end());

  std::uint64_t h = Mix(0x84222325cbf29ce4ULL, call.texture ? call.texture->id() : 0);
  h = Mix(h, static_cast<std::uint64_t>(call.blend));
  if (call.material)
    h = Mix(Mix(h, reinterpret_cast<std::uintptr_t>(call.material)), call.material->version());
  h = HashBytes(h, call.vertices.data(), call.vertices.size_bytes());
  c.hash = HashBytes(h, call.indices.data(), call.indices.size_bytes());
  signature_ = Mix(signature_, c.hash);
  commands_.push_back(std::move(c));
}

void SdlRendererBackend::EndFrame() {
  if (!renderer_) return;
  ++frame_;
  lastSkipped_ = skipUnchanged_ && !forceRedraw_ && signature_ == lastSignature_;
  if (lastSkipped_) {
    ++framesSkipped_;
  } else {
    rectCalls_ = triangleCalls_ = 0;
    areas_.clear();
    // Every call's way is chosen first, whether or not it is drawn: a frame drawn in part then
    // makes the same textures and copies, and takes the same ways, as one drawn whole.
    plans_.resize(commands_.size());
    bool pictures = false;
    for (std::size_t i = 0; i < commands_.size(); ++i) {
      PlanCall(commands_[i], plans_[i]);
      pictures = pictures || commands_[i].texture != nullptr;
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_Surface* own = OwnSurface();
    const std::uint64_t clearKey = ClearKey(clear_);
    const bool inPart = partialRedraw_ && own && !forceRedraw_ && !capture_ && own == lastTarget_ && w == lastW_ &&
                        h == lastH_ && clearKey == lastClear_ && FindDamage(w, h);
    if (inPart) DrawDamage(own);
    else DrawWhole(own);
    if (capture_) {
      capture_ = false;
      captured_.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
      if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, captured_.data(), w * 4) != 0)
        captured_.clear();
    }
    lastRedrawn_.clear();
    if (inPart) {
      static thread_local std::vector<SDL_Rect> presented;
      presented.clear();
      for (const Box& d : damage_) {
        presented.push_back(ToSdl(d));
        lastRedrawn_.push_back({d.x, d.y, d.w, d.h});
      }
      if (!presented.empty()) Present(presented.data(), static_cast<int>(presented.size()));
      else SDL_RenderFlush(renderer_);
      ++framesInPart_;
    } else {
      Present(nullptr, 0);
      lastRedrawn_.push_back({0, 0, w, h});
    }
    if (pictures && !firstPictureShown_) {
      firstPictureShown_ = true;
      OnFirstPicture();
    }
    drawn_.resize(plans_.size());
    for (std::size_t i = 0; i < plans_.size(); ++i) drawn_[i] = {plans_[i].key, plans_[i].bounds};
    gone_.clear();
    lastTarget_ = own;
    lastW_ = w, lastH_ = h;
    lastClear_ = clearKey;
    lastRectCalls_ = rectCalls_;
    areas_.swap(lastAreas_);
    lastTriangleCalls_ = triangleCalls_;
    lastSignature_ = signature_;
    forceRedraw_ = false;
    ++framesDrawn_;
  }
  // Textures are kept until the next frame: a skipped frame may need them again.
  commands_.clear();
  if (frame_ % 30 == 0) {
    DropScaled(false);
    std::erase_if(wanted_, [this](auto& e) { return e.second.last < frame_ - 3; });
  }
  if (frame_ % 30 == 0)
    for (auto it = textures_.begin(); it != textures_.end();) {
      if (!it->second.source.expired()) {
        ++it;
        continue;
      }
      Release(it->second);
      it = textures_.erase(it);
    }
}

void SdlRendererBackend::DrawWhole(SDL_Surface* own) {
  SDL_RenderFlush(renderer_);
  if (own) SDL_SetClipRect(own, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, Color::ToByte(clear_.r), Color::ToByte(clear_.g), Color::ToByte(clear_.b), 255);
  SDL_RenderClear(renderer_);
  for (std::size_t i = 0; i < commands_.size(); ++i) Run(commands_[i], plans_[i], nullptr);
}

// Each changed part on its own: cleared, then every call that reaches into it drawn again, cut
// to it. The surface's own clip keeps SDL's blits and the renderer's draws inside it too.
void SdlRendererBackend::DrawDamage(SDL_Surface* own) {
  const Uint32 clear = SDL_MapRGBA(own->format, Color::ToByte(clear_.r), Color::ToByte(clear_.g),
                                   Color::ToByte(clear_.b), 255);
  for (const Box& d : damage_) {
    const SDL_Rect part{d.x, d.y, d.w, d.h};
    SDL_RenderFlush(renderer_);
    SDL_RenderSetClipRect(renderer_, &part);
    SDL_SetClipRect(own, &part);
    SDL_FillRect(own, &part, clear);
    for (std::size_t i = 0; i < commands_.size(); ++i)
      if (Overlap(plans_[i].bounds, d)) Run(commands_[i], plans_[i], &part);
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_RenderFlush(renderer_);
  SDL_SetClipRect(own, nullptr);
}

// What changed since the frame before: the calls of either frame not in the other (matched in
// order, by their key), as a few rectangles of the screen. False when the frame is better drawn
// whole: most of it changed, or a call drawn in a way that cannot be cut exactly reaches in.
bool SdlRendererBackend::FindDamage(int w, int h) {
  damage_.clear();
  constexpr std::size_t kLookAhead = 64;  // calls gone before the next one still there
  const std::size_t n = drawn_.size();
  std::size_t next = 0;
  for (const Plan& plan : plans_) {
    const std::size_t end = std::min(n, next + kLookAhead);
    std::size_t k = next;
    while (k < end && drawn_[k].key != plan.key) ++k;
    if (k < end) {
      for (; next < k; ++next) AddDamage(drawn_[next].bounds);
      next = k + 1;
    } else {
      AddDamage(plan.bounds);
    }
  }
  for (; next < n; ++next) AddDamage(drawn_[next].bounds);
  // A few rectangles at most: the pair whose union adds least is joined until few are left.
  constexpr std::size_t kMostParts = 8;
  while (damage_.size() > kMostParts) {
    std::size_t bi = 0, bj = 1;
    long long best = -1;
    for (std::size_t i = 0; i < damage_.size(); ++i)
      for (std::size_t j = i + 1; j < damage_.size(); ++j) {
        const Box u = Union(damage_[i], damage_[j]);
        const long long added = PixelsOf(u) - PixelsOf(damage_[i]) - PixelsOf(damage_[j]);
        if (best < 0 || added < best) best = added, bi = i, bj = j;
      }
    damage_[bi] = Union(damage_[bi], damage_[bj]);
    damage_.erase(damage_.begin() + static_cast<std::ptrdiff_t>(bj));
    MergeTouching(bi);
  }
  long long area = 0;
  for (const Box& d : damage_) area += PixelsOf(d);
  if (area * 2 > static_cast<long long>(w) * h) return false;
  for (const Plan& plan : plans_)
    if (!plan.exact)
      for (const Box& d : damage_)
        if (Overlap(plan.bounds, d)) return false;
  return true;
}

void SdlRendererBackend::AddDamage(const Box& b) {
  if (b.w <= 0 || b.h <= 0) return;
  damage_.push_back(b);
  MergeTouching(damage_.size() - 1);
}

// Joins rectangle `i` with every other it overlaps or nearly touches (then they are cheaper
// drawn as one), until it meets none.
void SdlRendererBackend::MergeTouching(std::size_t i) {
  constexpr int kNear = 8;
  for (bool joined = true; joined;) {
    joined = false;
    for (std::size_t j = 0; j < damage_.size(); ++j) {
      if (j == i) continue;
      const Box& a = damage_[i];
      const Box& b = damage_[j];
      if (a.x - kNear < b.x + b.w && b.x - kNear < a.x + a.w && a.y - kNear < b.y + b.h && b.y - kNear < a.y + a.h) {
        damage_[i] = Union(a, b);
        damage_.erase(damage_.begin() + static_cast<std::ptrdiff_t>(j));
        if (j < i) --i;
        joined = true;
        break;
      }
    }
  }
}

void SdlRendererBackend::DropScaled(bool all) {
  std::erase_if(scaled_, [&](auto& e) {
    if (!all && e.second.lastUsed >= frame_ - 60) return false;
    Destroy(e.second.texture);
    scaledBytes_ -= e.second.bytes;
    return true;
  });
}

SDL_Texture* SdlRendererBackend::ScaledCopy(const Command& c, int flip, const int src[4], int w, int h, int* gotW,
                                            int* gotH) {
  if (gotW) *gotW = w;
  if (gotH) *gotH = h;
  auto keyFor = [&](int kw, int kh) {
    std::uint64_t k = Mix(Mix(Mix(c.texture->id(), static_cast<std::uint64_t>(flip)),
                              (static_cast<std::uint64_t>(src[0]) << 32) | static_cast<std::uint32_t>(src[1])),
                          (static_cast<std::uint64_t>(src[2]) << 32) | static_cast<std::uint32_t>(src[3]));
    return Mix(k, (static_cast<std::uint64_t>(kw) << 32) | static_cast<std::uint32_t>(kh));
  };
  const std::uint64_t key = keyFor(w, h);
  if (auto it = scaled_.find(key); it != scaled_.end()) {
    it->second.lastUsed = frame_;
    return it->second.texture;
  }
  // For a window onto the whole picture, a copy a pixel larger or smaller serves as well (a
  // size on the edge of rounding).
  for (int dh = gotW ? -1 : 2; dh <= 1; ++dh)
    for (int dw = -1; dw <= 1; ++dw)
      if (auto it = scaled_.find(keyFor(w + dw, h + dh)); (dw || dh) && it != scaled_.end()) {
        it->second.lastUsed = frame_;
        if (gotW) *gotW = w + dw;
        if (gotH) *gotH = h + dh;
        return it->second.texture;
      }
  // Only a size held for a while is worth a copy; a picture changing size (a pulse, a zoom) is
  // scaled as it is drawn. `wanted_` holds, per size, the first frame of its current run; a run
  // goes on over a frame or two without it, so a size flickering between two on the edge of
  // rounding (a picture bobbing up and down) gets a copy of each.
  constexpr long long kHeldFrames = 8, kGap = 2;
  auto [wit, fresh] = wanted_.emplace(key, WantedRun{frame_, frame_});
  WantedRun& run = wit->second;
  if (!fresh && run.last < frame_ - 1 - kGap) run.first = frame_;
  run.last = frame_;
  if (frame_ - run.first < kHeldFrames) return nullptr;
  // On the software target a translucent copy keeps its pixels too, counted with it.
  const bool twin = WantsPlain(Opaque(*c.texture));
  const std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4 * (twin ? 2 : 1);
  if (bytes > MaxScaledBytes / 4) return nullptr;
  while (scaledBytes_ + bytes > MaxScaledBytes && !scaled_.empty()) {
    auto oldest = std::min_element(scaled_.begin(), scaled_.end(),
                                   [](auto& a, auto& b) { return a.second.lastUsed < b.second.lastUsed; });
    Destroy(oldest->second.texture);
    scaledBytes_ -= oldest->second.bytes;
    scaled_.erase(oldest);
  }
  SDL_Surface* source = c.texture->surface();
  SDL_Surface* stretched = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, source->format->format);
  if (!stretched) return nullptr;
  SDL_Rect from{src[0], src[1], src[2], src[3]}, to{0, 0, w, h};
  if (SDL_SoftStretchLinear(source, &from, stretched, &to) != 0) {
    SDL_FreeSurface(stretched);
    return nullptr;
  }
  SDL_Surface* pixels = SDL_ConvertSurfaceFormat(stretched, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(stretched);
  if (!pixels) return nullptr;
  Mirror(pixels, flip);
  SDL_Texture* tex = MakeTexture(renderer_, pixels);
  if (!tex) {
    SDL_FreeSurface(pixels);
    return nullptr;
  }
  KeepPlain(tex, pixels, twin);
  scaled_[key] = {tex, frame_, bytes};
  scaledBytes_ += bytes;
  return tex;
}

bool SdlRendererBackend::Opaque(const Texture& t) const {
  if (auto it = textures_.find(t.id()); it != textures_.end() && it->second.byFlip[NoFlip]) return it->second.opaque;
  return t.knownOpacity() == 1;
}

void SdlRendererBackend::PlanCall(const Command& c, Plan& p) {
  p = Plan{};
  RectShape shape;
  if (ReadRect(c, shape)) {
    ++rectCalls_;
    if (shape.dst.w > 0 && shape.dst.h > 0 && shape.a > 0) {
      if (c.texture) PlanPicture(c, shape, p);
      else PlanFill(c, shape, p);
    }
  } else if (c.texture && OwnSurface() && PlanQuads(c, p)) {
    ++triangleCalls_;
  } else {
    PlanTriangles(c, p);
  }
  // The key: what decides the pixels drawn. A rectangle's are decided by its plan alone (its
  // picture, the texels taken, where they land, colour and blending), so a picture moved by less
  // than rounds to a pixel is not drawn again; triangles by their vertices.
  const bool rect = p.way != Way::Quads && p.way != Way::Triangles;
  std::uint64_t k = rect ? Mix(Mix(0x6a09e667f3bcc908ULL, c.texture ? c.texture->id() : 0), static_cast<std::uint64_t>(c.blend))
                         : c.hash;
  k = Mix(Mix(k, static_cast<std::uint64_t>(p.way)), reinterpret_cast<std::uintptr_t>(p.surface));
  k = Mix(Mix(k, reinterpret_cast<std::uintptr_t>(p.texture)), static_cast<std::uint64_t>(p.mode) << 8 | p.flip);
  k = Mix(k, static_cast<std::uint64_t>(p.r) << 24 | static_cast<std::uint64_t>(p.g) << 16 | p.b << 8 | p.a);
  for (const Box& b : {p.cut, p.src})
    k = Mix(k, static_cast<std::uint64_t>(static_cast<std::uint16_t>(b.x)) << 48 |
                   static_cast<std::uint64_t>(static_cast<std::uint16_t>(b.y)) << 32 |
                   static_cast<std::uint64_t>(static_cast<std::uint16_t>(b.w)) << 16 | static_cast<std::uint16_t>(b.h));
  if (p.way == Way::Stretch) k = HashBytes(k, &vertices_[c.firstVertex].color, sizeof(Color));
  // A texture or surface freed since the last frame may have come back at the same address
  // holding other pixels: such a call matches nothing drawn before.
  for (const void* gone : gone_)
    if (gone && (gone == p.texture || gone == p.surface)) k = Mix(k, ++fresh_);
  p.key = k;
}

void SdlRendererBackend::Run(const Command& c, const Plan& p, const SDL_Rect* part) {
  SDL_Surface* own = OwnSurface();
  const SDL_Rect cut = ToSdl(p.cut), src = ToSdl(p.src);
  // A blit of as many texels as pixels, cut to `part`: the texels under what is left.
  auto clipped = [&](SDL_Rect& to, SDL_Rect& from) {
    to = cut, from = src;
    if (!part) return true;
    if (!SDL_IntersectRect(&cut, part, &to)) return false;
    from = {src.x + (to.x - cut.x), src.y + (to.y - cut.y), to.w, to.h};
    return true;
  };
  SDL_Rect to, from;
  switch (p.way) {
    case Way::Nothing:
      return;
    case Way::Fill:
      if (!clipped(to, from)) return;
      SDL_SetRenderDrawBlendMode(renderer_, static_cast<SDL_BlendMode>(p.mode));
      SDL_SetRenderDrawColor(renderer_, p.r, p.g, p.b, p.a);
      SDL_RenderFillRect(renderer_, &to);
      return;
    case Way::SurfaceBlit:
    case Way::SurfaceStretch:
      SDL_RenderFlush(renderer_);  // what the renderer was given before goes first
      SDL_SetSurfaceBlendMode(p.surface, static_cast<SDL_BlendMode>(p.mode));
      SDL_SetSurfaceColorMod(p.surface, p.r, p.g, p.b);
      SDL_SetSurfaceAlphaMod(p.surface, p.a);
      if (p.way == Way::SurfaceStretch) {
        to = cut, from = src;
        SDL_BlitScaled(p.surface, &from, own, &to);
      } else if (clipped(to, from)) {
        SDL_BlitSurface(p.surface, &from, own, &to);
      }
      return;
    case Way::PlainBlit:
      SDL_RenderFlush(renderer_);
      if (clipped(to, from)) SDL_BlitSurface(p.surface, &from, own, &to);
      return;
    case Way::TextureCopy:
      SDL_SetTextureBlendMode(p.texture, static_cast<SDL_BlendMode>(p.mode));
      SDL_SetTextureColorMod(p.texture, p.r, p.g, p.b);
      SDL_SetTextureAlphaMod(p.texture, p.a);
      if (src.w != cut.w || src.h != cut.h) {
        SDL_SetTextureScaleMode(p.texture, SDL_ScaleModeNearest);
        SDL_RenderCopy(renderer_, p.texture, &src, &cut);
      } else if (clipped(to, from)) {
        SDL_RenderCopy(renderer_, p.texture, &from, &to);
      }
      return;
    case Way::Stretch: {
      // `src` lies in the mirrored copy: the same texels of the picture itself, counted from its
      // other side.
      const int tw = c.texture->width(), th = c.texture->height();
      const SDL_Rect texels{(p.flip & FlipX) ? tw - src.x - src.w : src.x, (p.flip & FlipY) ? th - src.y - src.h : src.y,
                            src.w, src.h};
      SDL_RenderFlush(renderer_);
      DrawSoftwareStretch(own, c.texture->surface(), texels, p.flip & FlipX, p.flip & FlipY, cut,
                          vertices_[c.firstVertex].color, c.blend, part);
      return;
    }
    case Way::Quads:
      RunQuads(c, p, part);
      return;
    case Way::Triangles:
      if (p.texture) SDL_SetTextureScaleMode(p.texture, SDL_ScaleModeLinear);
      DrawTrianglesCut(c, p.texture);
      return;
  }
}

// An upright rectangle with one colour whose texture coordinates follow its sides: a copy of
// part of the texture (mirrored when the coordinates run backwards), or a filled rectangle.
bool SdlRendererBackend::ReadRect(const Command& c, RectShape& s) const {
  if (c.vertexCount != 4 || c.indexCount != 6) return false;
  const DisplayVertex* v = vertices_.data() + c.firstVertex;
  int shared[2], alone[2];
  if (!TwoTrianglesOfFour(indices_.data() + c.firstIndex, shared, alone)) return false;
  s.x0 = s.x1 = v[0].x;
  s.y0 = s.y1 = v[0].y;
  for (int i = 1; i < 4; ++i) {
    s.x0 = std::min(s.x0, v[i].x);
    s.x1 = std::max(s.x1, v[i].x);
    s.y0 = std::min(s.y0, v[i].y);
    s.y1 = std::max(s.y1, v[i].y);
  }
  const SDL_Color col = ToSdl(v[0].color);
  int corners = 0;
  for (int i = 0; i < 4; ++i) {
    const bool left = Same(v[i].x, s.x0), right = Same(v[i].x, s.x1);
    const bool top = Same(v[i].y, s.y0), bottom = Same(v[i].y, s.y1);
    if (left == right || top == bottom) return false;  // not a corner (or a degenerate rectangle)
    corners |= 1 << ((left ? 0 : 1) + (top ? 0 : 2));
    const SDL_Color ci = ToSdl(v[i].color);
    if (ci.r != col.r || ci.g != col.g || ci.b != col.b || ci.a != col.a) return false;
  }
  if (corners != 0b1111) return false;
  s.r = col.r, s.g = col.g, s.b = col.b, s.a = col.a;
  s.uLeft = s.uRight = s.vTop = s.vBottom = 0;
  if (c.texture) {
    bool haveU[2] = {false, false}, haveV[2] = {false, false};
    for (int i = 0; i < 4; ++i) {
      float& u = Same(v[i].x, s.x0) ? s.uLeft : s.uRight;
      bool& hu = haveU[Same(v[i].x, s.x0) ? 0 : 1];
      float& w = Same(v[i].y, s.y0) ? s.vTop : s.vBottom;
      bool& hv = haveV[Same(v[i].y, s.y0) ? 0 : 1];
      if (hu && std::fabs(u - v[i].u) > 1e-4f) return false;  // skewed in the texture
      if (hv && std::fabs(w - v[i].v) > 1e-4f) return false;
      u = v[i].u;
      w = v[i].v;
      hu = hv = true;
    }
  }
  // Whole pixels: rounding each edge (not the size) keeps pictures that meet edge to edge
  // without a gap or an overlap between them.
  s.dst.x = static_cast<int>(std::lround(s.x0));
  s.dst.y = static_cast<int>(std::lround(s.y0));
  s.dst.w = static_cast<int>(std::lround(s.x1)) - s.dst.x;
  s.dst.h = static_cast<int>(std::lround(s.y1)) - s.dst.y;
  return true;
}

void SdlRendererBackend::PlanFill(const Command& c, const RectShape& s, Plan& p) {
  int sw = 0, sh = 0;
  SDL_GetRendererOutputSize(renderer_, &sw, &sh);
  const Box shown = Intersect(s.dst, Box{0, 0, sw, sh});
  if (shown.w <= 0 || shown.h <= 0) return;
  const bool additive = c.blend == BlendMode::Additive;
  const bool copied = s.a == 255 && !additive;
  p.way = Way::Fill;
  p.cut = p.bounds = shown;
  p.r = s.r, p.g = s.g, p.b = s.b, p.a = s.a;
  p.mode = copied ? SDL_BLENDMODE_NONE : additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
  areas_.push_back({shown.x, shown.y, shown.w, shown.h, copied});
}

void SdlRendererBackend::PlanPicture(const Command& c, RectShape& s, Plan& p) {
  int flip = NoFlip;
  if (s.uLeft > s.uRight) {
    flip |= FlipX;
    std::swap(s.uLeft, s.uRight);
  }
  if (s.vTop > s.vBottom) {
    flip |= FlipY;
    std::swap(s.vTop, s.vBottom);
  }
  const int tw = c.texture->width(), th = c.texture->height();
  // The part of the (unmirrored) texture shown, in texels.
  const float sx0 = s.uLeft * tw, sx1 = s.uRight * tw, sy0 = s.vTop * th, sy1 = s.vBottom * th;
  if (sx1 - sx0 < 0.5f || sy1 - sy0 < 0.5f) return;
  int part[4] = {static_cast<int>(std::lround(sx0)), static_cast<int>(std::lround(sy0)), 0, 0};
  part[0] = std::clamp(part[0], 0, tw - 1);
  part[1] = std::clamp(part[1], 0, th - 1);
  part[2] = std::clamp(static_cast<int>(std::lround(sx1)) - part[0], 1, tw - part[0]);
  part[3] = std::clamp(static_cast<int>(std::lround(sy1)) - part[1], 1, th - part[1]);
  // Cut to the screen here: scaled copies partly off screen are otherwise made through a
  // temporary picture the size of the whole copy.
  int sw = 0, sh = 0;
  SDL_GetRendererOutputSize(renderer_, &sw, &sh);
  const SDL_Rect dst = ToSdl(s.dst);
  SDL_Rect cut = ToSdl(Intersect(s.dst, Box{0, 0, sw, sh}));
  if (cut.w <= 0 || cut.h <= 0) return;
  const SDL_BlendMode mode = c.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
  const bool opaque = Opaque(*c.texture) && s.a == 255 && mode == SDL_BLENDMODE_BLEND;
  // Drawn in part only because the screen cut it (every side either shows the picture's own
  // edge or lies on the line the screen was cut at): such a part is a window onto the whole
  // picture, and is drawn from one copy of the whole. Any other part (a piece of a figure, a
  // bar's fill) is scaled on its own, so nothing beside it in the picture bleeds in.
  const float edge = 0.5f, margin = 63.f;
  const bool texLeft = (flip & FlipX) ? sx1 > static_cast<float>(tw) - edge : sx0 < edge;
  const bool texRight = (flip & FlipX) ? sx0 < edge : sx1 > static_cast<float>(tw) - edge;
  const bool texTop = (flip & FlipY) ? sy1 > static_cast<float>(th) - edge : sy0 < edge;
  const bool texBottom = (flip & FlipY) ? sy0 < edge : sy1 > static_cast<float>(th) - edge;
  const bool cutByScreen = !(texLeft && texRight && texTop && texBottom) && (texLeft || s.x0 <= -margin) &&
                           (texRight || s.x1 >= static_cast<float>(sw) + margin) && (texTop || s.y0 <= -margin) &&
                           (texBottom || s.y1 >= static_cast<float>(sh) + margin);
  // Into a surface of our own, a picture not yet made a texture is blitted from its pixels:
  // the first frame of a scene then makes no texture copy of its large pictures (those still
  // there a few frames later get a scaled copy of their own, made from the pixels too).
  SDL_Surface* own = OwnSurface();
  SDL_Surface* direct = own && flip == NoFlip ? c.texture->displayCopy() : nullptr;
  // A translucent picture drawn as it is (unscaled, untinted, unfaded) onto our own surface is
  // blitted from run-length encoded pixels of its own.
  const bool plainBlend =
      !opaque && mode == SDL_BLENDMODE_BLEND && s.r == 255 && s.g == 255 && s.b == 255 && s.a == 255 && own;
  const bool ownSize = part[2] == dst.w && part[3] == dst.h;
  // At its own size, the part of the (mirrored) picture under `cut`.
  const SDL_Rect shownPart{((flip & FlipX) ? tw - part[0] - part[2] : part[0]) + (cut.x - dst.x),
                           ((flip & FlipY) ? th - part[1] - part[3] : part[1]) + (cut.y - dst.y), cut.w, cut.h};
  p.r = s.r, p.g = s.g, p.b = s.b, p.a = s.a;
  p.flip = flip;
  p.mode = opaque ? SDL_BLENDMODE_NONE : mode;
  SDL_Rect src;
  SDL_Texture* drawn = nullptr;
  SDL_Surface* plain = plainBlend && ownSize ? PlainPicture(c.texture, flip) : nullptr;
  if (plain) {
    Place(p, Way::PlainBlit, cut, shownPart, false);
    p.surface = plain;
    return;
  }
  if (direct && ownSize) {
    Place(p, Way::SurfaceBlit, cut, shownPart, opaque);
    p.surface = direct;
    return;
  }
  if (ownSize) {
    // Drawn at its own size: a plain blit of the (mirrored) texture.
    if (!(drawn = Upload(c.texture, flip))) return;
    src = shownPart;
  } else if (SDL_Texture* fitted =
                 cutByScreen ? ScaledWhole(c, flip, s.x0, s.y0, s.x1 - s.x0, s.y1 - s.y0, sx0, sx1, sy0, sy1, cut, src)
                             : nullptr) {
    drawn = fitted;
    direct = nullptr;
  } else if (SDL_Texture* scaled = cutByScreen ? nullptr : ScaledCopy(c, flip, part, dst.w, dst.h)) {
    drawn = scaled;
    direct = nullptr;
    src = {cut.x - dst.x, cut.y - dst.y, cut.w, cut.h};
  } else {
    // A picture changing size this frame (a pulse, a zoom): scaled while copied, by nearest
    // texel; SDL's smooth scaling with blending goes through a temporary picture every call,
    // which made a frame full of pulses several times slower.
    const float fx0 = (flip & FlipX) ? tw - sx1 : sx0, fy0 = (flip & FlipY) ? th - sy1 : sy0;
    const float kx = (sx1 - sx0) / static_cast<float>(dst.w), ky = (sy1 - sy0) / static_cast<float>(dst.h);
    const float cx0 = fx0 + (cut.x - dst.x) * kx, cx1 = fx0 + (cut.x + cut.w - dst.x) * kx;
    const float cy0 = fy0 + (cut.y - dst.y) * ky, cy1 = fy0 + (cut.y + cut.h - dst.y) * ky;
    src = {static_cast<int>(std::lround(cx0)), static_cast<int>(std::lround(cy0)), 0, 0};
    src.w = std::max(1, static_cast<int>(std::lround(cx1)) - src.x);
    src.h = std::max(1, static_cast<int>(std::lround(cy1)) - src.y);
    src.x = std::clamp(src.x, 0, tw - 1);
    src.y = std::clamp(src.y, 0, th - 1);
    src.w = std::min(src.w, tw - src.x);
    src.h = std::min(src.h, th - src.y);
    const SDL_Rect texels{(flip & FlipX) ? tw - src.x - src.w : src.x, (flip & FlipY) ? th - src.y - src.h : src.y,
                          src.w, src.h};
    if (own && SoftwareStretchFits(own, c.texture->surface(), texels)) {
      Place(p, Way::Stretch, cut, src, false);
      return;
    }
    if (!direct && !(drawn = Upload(c.texture, flip))) return;
  }
  const bool sameSize = src.w == cut.w && src.h == cut.h;
  if (direct) {
    Place(p, sameSize ? Way::SurfaceBlit : Way::SurfaceStretch, cut, src, opaque);
    p.surface = direct;
    return;
  }
  if (auto it = plainBlend && sameSize ? plain_.find(drawn) : plain_.end(); it != plain_.end()) {
    Place(p, Way::PlainBlit, cut, src, false);
    p.surface = it->second;
    return;
  }
  Place(p, Way::TextureCopy, cut, src, opaque);
  p.texture = drawn;
}

// Sets where a picture's blit goes and from which texels; noted for the benchmarks.
void SdlRendererBackend::Place(Plan& p, Way way, const SDL_Rect& cut, const SDL_Rect& src, bool copied) {
  p.way = way;
  p.cut = p.bounds = {cut.x, cut.y, cut.w, cut.h};
  p.src = {src.x, src.y, src.w, src.h};
  // A stretch by SDL cuts differently when cut again: such a frame is drawn whole.
  p.exact = way != Way::SurfaceStretch && !(way == Way::TextureCopy && (src.w != cut.w || src.h != cut.h));
  areas_.push_back({cut.x, cut.y, cut.w, cut.h, copied});
}

// The pixels a call given as triangles may reach: its corners' bounds, a pixel wider all round.
SdlRendererBackend::Box SdlRendererBackend::VertexBounds(const DisplayVertex* v, std::uint32_t count) const {
  int sw = 0, sh = 0;
  SDL_GetRendererOutputSize(renderer_, &sw, &sh);
  if (count == 0) return {};
  float x0 = v[0].x, x1 = v[0].x, y0 = v[0].y, y1 = v[0].y;
  for (std::uint32_t i = 1; i < count; ++i) {
    x0 = std::min(x0, v[i].x), x1 = std::max(x1, v[i].x);
    y0 = std::min(y0, v[i].y), y1 = std::max(y1, v[i].y);
  }
  if (!(x1 > -1e6f && x0 < 1e6f && y1 > -1e6f && y0 < 1e6f)) return {0, 0, sw, sh};  // not a number, or far off
  const int ax = static_cast<int>(std::floor(std::max(x0, -2.f))) - 1, ay = static_cast<int>(std::floor(std::max(y0, -2.f))) - 1;
  const int bx = static_cast<int>(std::ceil(std::min(x1, sw + 2.f))) + 1, by = static_cast<int>(std::ceil(std::min(y1, sh + 2.f))) + 1;
  return Intersect({ax, ay, bx - ax, by - ay}, {0, 0, sw, sh});
}

// The corners of one group of six indices, in order round its quad, when they make two
// triangles of one quad; false otherwise.
bool SdlRendererBackend::QuadCorners(const Command& c, std::uint32_t first, DisplayVertex (&corner)[4]) const {
  const int* ix = indices_.data() + c.firstIndex + first;
  const DisplayVertex* v = vertices_.data() + c.firstVertex;
  int ids[4] = {}, local[6] = {}, count = 0;
  for (int i = 0; i < 6; ++i) {
    int k = 0;
    while (k < count && ids[k] != ix[i]) ++k;
    if (k == count) {
      if (count == 4) return false;
      ids[count++] = ix[i];
    }
    local[i] = k;
  }
  int shared[2], alone[2];
  if (count != 4 || !TwoTrianglesOfFour(local, shared, alone)) return false;
  const DisplayVertex &a = v[ids[shared[0]]], &b = v[ids[shared[1]]];
  // The two triangles meet along a diagonal: the corners they do not share lie either side of it.
  auto side = [&](const DisplayVertex& k) { return (b.x - a.x) * (k.y - a.y) - (b.y - a.y) * (k.x - a.x); };
  const DisplayVertex &p = v[ids[alone[0]]], &q = v[ids[alone[1]]];
  if (!(side(p) * side(q) < 0)) return false;
  corner[0] = a, corner[1] = p, corner[2] = b, corner[3] = q;
  return true;
}

// Pictures turned or skewed as a whole (four corners, two triangles), one or many in a call (a
// particle effect's), drawn straight into our own surface; a quad that is not such a picture is
// drawn by the renderer in its turn (its texture made now). False when the call is not made of quads.
bool SdlRendererBackend::PlanQuads(const Command& c, Plan& p) {
  if (c.indexCount == 0 || c.indexCount % 6 != 0) return false;
  const int* indices = indices_.data() + c.firstIndex;
  for (std::uint32_t i = 0; i < c.indexCount; ++i)
    if (indices[i] < 0 || indices[i] >= static_cast<int>(c.vertexCount)) return false;
  SDL_Surface* target = OwnSurface();
  const SDL_Rect screen{0, 0, target->w, target->h}, nowhere{0, 0, 0, 0};
  p.way = Way::Quads;
  p.bounds = VertexBounds(vertices_.data() + c.firstVertex, c.vertexCount);
  bool fallback = false;
  for (std::uint32_t first = 0; first < c.indexCount; first += 6) {
    DisplayVertex corner[4];
    SDL_Rect none;
    // Asked with nothing to draw into: whether the quad can be drawn so.
    if (!QuadCorners(c, first, corner) ||
        !DrawSoftwareQuad(target, screen, c.texture->surface(), corner, c.blend, none, &nowhere)) {
      fallback = true;
      continue;
    }
    float x0 = corner[0].x, x1 = x0, y0 = corner[0].y, y1 = y0;
    for (const DisplayVertex& k : corner) x0 = std::min(x0, k.x), x1 = std::max(x1, k.x), y0 = std::min(y0, k.y), y1 = std::max(y1, k.y);
    const Box area = Intersect({static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
                                static_cast<int>(std::ceil(x1) - std::floor(x0)), static_cast<int>(std::ceil(y1) - std::floor(y0))},
                               {0, 0, screen.w, screen.h});
    if (area.w > 0 && area.h > 0) areas_.push_back({area.x, area.y, area.w, area.h});
  }
  if (fallback) {
    p.texture = Upload(c.texture, NoFlip);
    if (p.bounds.w > 0 && p.bounds.h > 0) areas_.push_back({p.bounds.x, p.bounds.y, p.bounds.w, p.bounds.h});
  }
  return true;
}

void SdlRendererBackend::RunQuads(const Command& c, const Plan& p, const SDL_Rect* part) {
  SDL_Surface* target = OwnSurface();
  const SDL_Rect screen{0, 0, target->w, target->h};
  SDL_RenderFlush(renderer_);  // what the renderer was given before goes first
  for (std::uint32_t first = 0; first < c.indexCount; first += 6) {
    DisplayVertex corner[4];
    SDL_Rect area;
    if (QuadCorners(c, first, corner) &&
        DrawSoftwareQuad(target, screen, c.texture->surface(), corner, c.blend, area, part))
      continue;
    if (!p.texture) continue;
    SDL_SetTextureScaleMode(p.texture, SDL_ScaleModeLinear);
    Command one = c;
    one.firstIndex = c.firstIndex + first;
    one.indexCount = 6;
    DrawTrianglesCut(one, p.texture);
    SDL_RenderFlush(renderer_);
  }
}

void SdlRendererBackend::PlanTriangles(const Command& c, Plan& p) {
  if (c.texture && !(p.texture = Upload(c.texture, NoFlip))) return;
  ++triangleCalls_;
  p.way = Way::Triangles;
  p.bounds = VertexBounds(vertices_.data() + c.firstVertex, c.vertexCount);
  if (p.bounds.w > 0 && p.bounds.h > 0) areas_.push_back({p.bounds.x, p.bounds.y, p.bounds.w, p.bounds.h});
}

// The whole picture scaled to the size this draw shows it at (the drawn part may be any part
// of it: a strip half off screen, a bar partly filled, one piece of a figure), and the rectangle
// of that copy to blit into `cut`. Keyed by the whole picture's size, a strip scrolling across
// the screen keeps using one copy. Every part is placed from where the whole picture lies on
// screen, rounded once, so parts of one picture meet without a seam. nullptr when there is no
// copy (yet) for that size.
SDL_Texture* SdlRendererBackend::ScaledWhole(const Command& c, int flip, float x0, float y0, float drawnW,
                                             float drawnH, float sx0, float sx1, float sy0, float sy1, SDL_Rect& cut,
                                             SDL_Rect& src) {
  const int tw = c.texture->width(), th = c.texture->height();
  const float kx = drawnW / (sx1 - sx0), ky = drawnH / (sy1 - sy0);  // pixels per texel
  const int fullW = static_cast<int>(std::lround(static_cast<float>(tw) * kx));
  const int fullH = static_cast<int>(std::lround(static_cast<float>(th) * ky));
  if (fullW <= 0 || fullH <= 0) return nullptr;
  const int whole[4] = {0, 0, tw, th};
  int gotW = fullW, gotH = fullH;
  SDL_Texture* copy = ScaledCopy(c, flip, whole, fullW, fullH, &gotW, &gotH);
  if (!copy) return nullptr;
  // Where the whole (mirrored) picture's corner lies on screen.
  const float fx0 = (flip & FlipX) ? static_cast<float>(tw) - sx1 : sx0;
  const float fy0 = (flip & FlipY) ? static_cast<float>(th) - sy1 : sy0;
  const int wholeX = static_cast<int>(std::lround(x0 - fx0 * kx));
  const int wholeY = static_cast<int>(std::lround(y0 - fy0 * ky));
  SDL_Rect to = cut;
  src = {to.x - wholeX, to.y - wholeY, to.w, to.h};
  // Rounding may reach a pixel past the copy: that pixel is left out rather than stretched.
  if (src.x < 0) to.x -= src.x, to.w += src.x, src.w += src.x, src.x = 0;
  if (src.y < 0) to.y -= src.y, to.h += src.y, src.h += src.y, src.y = 0;
  if (src.x + src.w > gotW) to.w = src.w = gotW - src.x;
  if (src.y + src.h > gotH) to.h = src.h = gotH - src.y;
  if (src.w <= 0 || src.h <= 0) return nullptr;
  cut = to;
  return copy;
}

void SdlRendererBackend::DrawTrianglesCut(const Command& c, SDL_Texture* tex) {
  const SDL_BlendMode mode = c.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
  if (tex) {
    SDL_SetTextureBlendMode(tex, mode);
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
  } else {
    SDL_SetRenderDrawBlendMode(renderer_, mode);
  }
  const DisplayVertex* v = vertices_.data() + c.firstVertex;
  const int* ix = c.indexCount ? indices_.data() + c.firstIndex : nullptr;
  const int count = c.indexCount ? static_cast<int>(c.indexCount) : static_cast<int>(c.vertexCount);
  sdlVertices_.clear();
  auto put = [&](const DisplayVertex& d) {
    SDL_Vertex s;
    s.position = {d.x, d.y};
    s.color = ToSdl(d.color);
    s.tex_coord = {d.u, d.v};
    sdlVertices_.push_back(s);
  };
  // SDL's software renderer turns two triangles in a row that make an upright rectangle into a
  // plain copy, ignoring how the texture turns inside it (a picture turned a quarter came out
  // unturned, and a triangle beside one with two sides along the axes could go missing). Such
  // a triangle is therefore kept apart from its neighbours by empty triangles, which draw
  // nothing.
  bool lastUpright = false;
  auto emit3 = [&](const DisplayVertex& a, const DisplayVertex& b, const DisplayVertex& d) {
    auto legs = [](const DisplayVertex& k, const DisplayVertex& e, const DisplayVertex& f) {
      return (k.x == e.x && k.y == f.y) || (k.y == e.y && k.x == f.x);
    };
    const bool upright = legs(a, b, d) || legs(b, d, a) || legs(d, a, b);
    if ((upright || lastUpright) && !sdlVertices_.empty()) put(a), put(a), put(a);
    lastUpright = upright;
    put(a), put(b), put(d);
  };
  for (int t = 0; t + 2 < count; t += 3) {
    int i0 = ix ? ix[t] : t, i1 = ix ? ix[t + 1] : t + 1, i2 = ix ? ix[t + 2] : t + 2;
    if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= static_cast<int>(c.vertexCount) ||
        i1 >= static_cast<int>(c.vertexCount) || i2 >= static_cast<int>(c.vertexCount))
      continue;
    const DisplayVertex &a = v[i0], &b = v[i1], &d = v[i2];
    const float minX = std::min({a.x, b.x, d.x}), maxX = std::max({a.x, b.x, d.x});
    const float minY = std::min({a.y, b.y, d.y}), maxY = std::max({a.y, b.y, d.y});
    if (maxX - minX <= MaxTriangleSpan && maxY - minY <= MaxTriangleSpan) {
      emit3(a, b, d);
      continue;
    }
    // Cut along a grid fixed on the screen, so neighbouring triangles are cut at the same lines.
    const float step = MaxTriangleSpan;
    for (float gx = std::floor(minX / step) * step; gx < maxX; gx += step) {
      polygon_.assign({a, b, d});
      ClipAxis(polygon_, scratch_, 0, gx, false);
      ClipAxis(scratch_, polygon_, 0, gx + step, true);
      if (polygon_.size() < 3) continue;
      for (float gy = std::floor(minY / step) * step; gy < maxY; gy += step) {
        ClipAxis(polygon_, scratch_, 1, gy, false);
        ClipAxis(scratch_, cell_, 1, gy + step, true);
        for (size_t k = 1; k + 1 < cell_.size(); ++k) emit3(cell_[0], cell_[k], cell_[k + 1]);
      }
    }
  }
  if (!sdlVertices_.empty())
    SDL_RenderGeometry(renderer_, tex, sdlVertices_.data(), static_cast<int>(sdlVertices_.size()), nullptr, 0);
}

}  // namespace kelvora::platform
