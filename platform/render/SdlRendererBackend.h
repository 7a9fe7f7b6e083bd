#pragma once
// Drawing through an SDL_Renderer, shared by the window and the off-screen backends. Textures
// are uploaded once per Texture id and dropped when their Texture is gone.
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/DisplayBackend.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace kelvora::platform {

class SdlRendererBackend : public DisplayBackend {
public:
  ~SdlRendererBackend() override;
  void BeginFrame(Color clear) override;
  void Draw(const DrawCall& call) override;
  void EndFrame() override;
  /// Textures uploaded and alive (tests check that the cache lets go).
  int uploadedTextures() const { return static_cast<int>(textures_.size()); }

protected:
  SdlRendererBackend() = default;
  /// Takes the renderer; the subclass owns what it draws into and frees it after this base.
  void SetRenderer(SDL_Renderer* renderer);
  SDL_Renderer* renderer() const { return renderer_; }
  void DropTextures();
  virtual void Present() {}

private:
  struct Uploaded {
    std::weak_ptr<const Texture> source;
    SDL_Texture* texture;
  };
  SDL_Texture* Upload(const TexturePtr& t);

  SDL_Renderer* renderer_ = nullptr;
  std::unordered_map<std::uint64_t, Uploaded> textures_;
  std::vector<unsigned char> vertexBytes_;
  long long frame_ = 0;
};

}  // namespace kelvora::platform
