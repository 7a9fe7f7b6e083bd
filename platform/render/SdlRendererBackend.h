// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Drawing through an SDL_Renderer, shared by the window and the off-screen backends. Textures
// are uploaded once per Texture id and dropped when their Texture is gone.
//
// A picture that lands on screen as an upright rectangle goes through SDL_RenderCopy (plain
// blits on the software renderer, the fast path); anything rotated, skewed or cut to a
// non-rectangular shape goes through SDL_RenderGeometry, cut into cells of at most
// MaxTriangleSpan pixels: SDL's software triangle filler loses precision on larger triangles
// (torn or shifted pictures, and worse).
//
// Onto a surface of our own (the off-screen backend, or the window surface SDL's software
// renderer draws into) three kinds of draw skip the renderer: an upright translucent picture
// without tint or fade is blitted from run-length encoded pixels kept for it (clear runs
// skipped, opaque runs copied); a picture changing size is stretched by DrawSoftwareStretch;
// pictures turned or skewed as a whole (quads, alone or many in a call) are drawn row by row by
// DrawSoftwareQuad.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/DisplayBackend.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;
struct SDL_Rect;
struct SDL_Surface;

namespace kelvora::platform {

class Material;

class SdlRendererBackend : public DisplayBackend {
public:
  /// Largest width or height, in pixels, of a triangle handed to the renderer.
  static constexpr float MaxTriangleSpan = 256.f;
  /// Memory kept for pictures pre-scaled to their drawn size; the least recently drawn go first.
  static constexpr std::size_t MaxScaledBytes = 32u << 20;

  ~SdlRendererBackend() override;
  void BeginFrame(Color clear) override;
  void Draw(const DrawCall& call) override;
  void EndFrame() override;
  /// Textures uploaded and alive (tests check that the cache lets go).
  int uploadedTextures() const { return static_cast<int>(textures_.size()); }

  /// Calls of the last frame drawn as rectangle copies and as triangles (tests and benchmarks).
  int rectCallsLastFrame() const { return lastRectCalls_; }
  int triangleCallsLastFrame() const { return lastTriangleCalls_; }
  /// Where each call of the last frame drawn landed, cut to the screen (benchmarks compare
  /// against plain blits of the same rectangles); `copied` when the pixels were copied as they
  /// are, without blending.
  struct Area {
    int x, y, w, h;
    bool copied = false;
  };
  const std::vector<Area>& areasLastFrame() const { return lastAreas_; }
  /// True when the last frame was the same as the one before and was not drawn again.
  bool lastFrameSkipped() const { return lastSkipped_; }
  /// Frames drawn and frames skipped as unchanged so far.
  long long framesDrawn() const { return framesDrawn_; }
  long long framesSkipped() const { return framesSkipped_; }
  /// A frame equal to the one before is not drawn again (the picture on screen is still right).
  /// Off by default; windows turn it on. Redraw() forces the next frame to be drawn.
  void SetSkipUnchangedFrames(bool on) { skipUnchanged_ = on; }
  void Redraw() { forceRedraw_ = true; }
  /// Off: every picture goes through SDL's renderer, even onto a surface of our own (to compare
  /// the two ways of drawing). On by default.
  void SetDirectDrawing(bool on) {
    directDrawing_ = on;
    forceRedraw_ = true;
  }
  /// Keeps a copy of the next frame drawn (read back before it is presented), as 0xAARRGGBB
  /// pixels row by row: screenshots of the window and comparisons between backends.
  void CaptureNextFrame() {
    capture_ = true;
    forceRedraw_ = true;
  }
  const std::vector<std::uint32_t>& captured() const { return captured_; }

protected:
  SdlRendererBackend() = default;
  /// Takes the renderer; the subclass owns what it draws into and frees it after this base.
  void SetRenderer(SDL_Renderer* renderer);
  SDL_Renderer* renderer() const { return renderer_; }
  void DropTextures();
  virtual void Present() {}
  /// The surface the software renderer draws into, when upright pictures may be blitted onto it
  /// straight from their pixels (no texture made for them); nullptr otherwise.
  virtual SDL_Surface* DirectTarget() const { return nullptr; }
  /// Called once, after the first frame with a picture in it was presented.
  virtual void OnFirstPicture() {}

private:
  enum Flip { NoFlip = 0, FlipX = 1, FlipY = 2 };
  struct Uploaded {
    std::weak_ptr<const Texture> source;
    std::array<SDL_Texture*, 4> byFlip{};  // indexed by Flip bits; made when first needed
    std::array<SDL_Surface*, 4> plainByFlip{};  // for plain blits onto the software target, alike
    bool opaque = false;                   // every pixel fully opaque: copied without blending
  };
  // A part of a texture already scaled (and mirrored) to the size it is drawn at, so drawing it
  // is a plain blit: made for a picture drawn at the same size two frames in a row.
  struct Scaled {
    SDL_Texture* texture = nullptr;
    long long lastUsed = 0;
    std::size_t bytes = 0;
  };
  // One recorded draw: the frame is recorded first and drawn at EndFrame, unless it is the
  // same as the last one drawn.
  struct Command {
    TexturePtr texture;
    BlendMode blend;
    const Material* material;  // the draw call's, for effects drawn here (valid until EndFrame)
    std::uint32_t firstVertex, vertexCount, firstIndex, indexCount;
  };
  // The surface drawn into directly, when there is one and direct drawing is on.
  SDL_Surface* OwnSurface() const { return directDrawing_ ? DirectTarget() : nullptr; }
  SDL_Texture* Upload(const TexturePtr& t, int flip);
  void Destroy(SDL_Texture* texture);
  void Release(Uploaded& u);
  // On the software target, a translucent picture drawn unscaled and unmodulated is blitted
  // straight from pixels of its own (run-length encoded), made when first drawn so; a scaled
  // copy keeps the pixels it was made from beside its texture for the same use.
  bool WantsPlain(bool opaque) const;
  void KeepPlain(SDL_Texture* texture, SDL_Surface* pixels, bool wanted);
  SDL_Surface* PlainPicture(const TexturePtr& t, int flip);
  SDL_Texture* ScaledCopy(const Command& c, int flip, const int src[4], int w, int h, int* gotW = nullptr,
                          int* gotH = nullptr);
  SDL_Texture* ScaledWhole(const Command& c, int flip, float x0, float y0, float drawnW, float drawnH, float sx0,
                           float sx1, float sy0, float sy1, SDL_Rect& cut, SDL_Rect& src);
  void DropScaled(bool all);
  void Execute(const Command& c);
  bool DrawAsRect(const Command& c);
  bool DrawQuadsDirect(const Command& c);
  bool DrawScaledDirect(const Command& c, int flip, const SDL_Rect& src, const SDL_Rect& cut);
  bool Opaque(const Texture& t) const;
  void DrawTrianglesCut(const Command& c, SDL_Texture* tex);

  SDL_Renderer* renderer_ = nullptr;
  std::unordered_map<std::uint64_t, Uploaded> textures_;
  std::unordered_map<std::uint64_t, Scaled> scaled_;
  std::unordered_map<SDL_Texture*, SDL_Surface*> plain_;  // scaled copies' pixels, by texture
  struct WantedRun {
    long long first, last;
  };
  std::unordered_map<std::uint64_t, WantedRun> wanted_;  // scaled sizes asked for, by frame
  std::size_t scaledBytes_ = 0;
  long long frame_ = 0;

  // The frame being recorded and the one drawn before it (reused, so drawing allocates
  // nothing once the buffers have grown).
  Color clear_;
  std::vector<Command> commands_;
  std::vector<DisplayVertex> vertices_;
  std::vector<int> indices_;
  std::uint64_t signature_ = 0, lastSignature_ = 0;
  bool firstPictureShown_ = false;
  bool capture_ = false;
  std::vector<std::uint32_t> captured_;
  bool skipUnchanged_ = false, forceRedraw_ = true, lastSkipped_ = false;
  bool directDrawing_ = true;
  long long framesDrawn_ = 0, framesSkipped_ = 0;
  std::vector<Area> areas_, lastAreas_;
  int rectCalls_ = 0, triangleCalls_ = 0, lastRectCalls_ = 0, lastTriangleCalls_ = 0;
  std::vector<SDL_Vertex> sdlVertices_;
  std::vector<DisplayVertex> polygon_, cell_, scratch_;
};

}  // namespace kelvora::platform
