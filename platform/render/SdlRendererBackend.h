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
//
// A frame is recorded whole and drawn at EndFrame: first every call's way of drawing is chosen
// (the textures and scaled copies it needs made), then the calls are drawn. With partial redraw
// on, a surface of our own keeps the last frame, and only what changed is drawn again and shown:
// the calls of the last frame and of this one not found in the other (in order, each known by its
// vertices, texture, blending and way of drawing), as a few rectangles, each cleared and drawn
// again from every call that reaches into it, cut to it exactly (each pixel as in the whole frame).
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
  /// Only what changed since the frame before is drawn again and shown (onto a surface of our own;
  /// otherwise, when most of the screen changed, and after Redraw, frames are drawn whole). Off by
  /// default; windows drawn in software turn it on.
  void SetPartialRedraw(bool on) {
    partialRedraw_ = on;
    forceRedraw_ = true;
  }
  /// Frames drawn in part so far, and the rectangles drawn and shown last frame (the whole screen
  /// when it was drawn whole).
  long long framesDrawnInPart() const { return framesInPart_; }
  const std::vector<Area>& redrawnLastFrame() const { return lastRedrawn_; }
  /// A rectangle of the screen, in pixels.
  struct Box {
    int x = 0, y = 0, w = 0, h = 0;
  };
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
  /// Shows the frame drawn: only the rectangles `parts` of it when `count` > 0 (the rest is as it
  /// was shown before), the whole of it otherwise.
  virtual void Present(const SDL_Rect* parts, int count) {
    (void)parts;
    (void)count;
  }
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
    std::uint64_t hash = 0;  // of everything above that shows
  };
  // How a recorded call is drawn, chosen before anything of the frame is drawn.
  enum class Way : std::uint8_t {
    Nothing,
    Fill,            // a rectangle of one colour
    SurfaceBlit,     // a picture's own pixels, as many as drawn
    SurfaceStretch,  // a picture's own pixels, scaled by SDL
    PlainBlit,       // run-length encoded pixels kept for plain blits
    TextureCopy,     // a texture (or a scaled copy) through the renderer
    Stretch,         // a picture changing size, by DrawSoftwareStretch
    Quads,           // turned or skewed pictures, by DrawSoftwareQuad
    Triangles,       // anything else, through the renderer's triangles
  };
  struct Plan {
    Way way = Way::Nothing;
    Box cut, src;  // where a blit lands on screen, and from which texels
    SDL_Surface* surface = nullptr;
    SDL_Texture* texture = nullptr;
    std::uint8_t r = 255, g = 255, b = 255, a = 255;  // colour and alpha modulation
    int mode = 0;                                      // SDL_BlendMode
    int flip = 0;
    bool exact = true;     // drawn cut to a rectangle, each pixel comes out as when drawn whole
    Box bounds;            // every pixel it may change
    std::uint64_t key = 0;  // the call and its way: calls with equal keys draw the same pixels
  };
  struct DrawnCall {
    std::uint64_t key;
    Box bounds;
  };
  // An upright rectangle of one colour with texture coordinates following its sides.
  struct RectShape {
    float x0, y0, x1, y1;
    float uLeft, uRight, vTop, vBottom;
    std::uint8_t r, g, b, a;
    Box dst;  // its edges rounded to whole pixels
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
  void PlanCall(const Command& c, Plan& p);
  bool ReadRect(const Command& c, RectShape& s) const;
  void PlanFill(const Command& c, const RectShape& s, Plan& p);
  void PlanPicture(const Command& c, RectShape& s, Plan& p);
  void Place(Plan& p, Way way, const SDL_Rect& cut, const SDL_Rect& src, bool copied);
  bool PlanQuads(const Command& c, Plan& p);
  void PlanTriangles(const Command& c, Plan& p);
  Box VertexBounds(const DisplayVertex* v, std::uint32_t count) const;
  bool QuadCorners(const Command& c, std::uint32_t first, DisplayVertex (&corner)[4]) const;
  // Draws a call its planned way; only inside `part` when given.
  void Run(const Command& c, const Plan& p, const SDL_Rect* part);
  void RunQuads(const Command& c, const Plan& p, const SDL_Rect* part);
  void DrawWhole(SDL_Surface* own);
  void DrawDamage(SDL_Surface* own);
  bool FindDamage(int w, int h);
  void AddDamage(const Box& b);
  void MergeTouching(std::size_t i);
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
  // What was drawn last frame and where, to find what changed.
  std::vector<Plan> plans_;
  std::vector<DrawnCall> drawn_;
  std::vector<Box> damage_;
  std::vector<Area> lastRedrawn_;
  SDL_Surface* lastTarget_ = nullptr;
  int lastW_ = 0, lastH_ = 0;
  std::uint64_t lastClear_ = 0;
  std::vector<const void*> gone_;  // textures and surfaces freed since the last frame drawn
  std::uint64_t fresh_ = 0;
  bool partialRedraw_ = false;
  long long framesInPart_ = 0;
  int rectCalls_ = 0, triangleCalls_ = 0, lastRectCalls_ = 0, lastTriangleCalls_ = 0;
  std::vector<SDL_Vertex> sdlVertices_;
  std::vector<DisplayVertex> polygon_, cell_, scratch_;
};

}  // namespace kelvora::platform
