#include "platform/render/SdlRendererBackend.h"

#include <SDL.h>

#include <string>

#include "platform/base/Log.h"

namespace kelvora::platform {

SdlRendererBackend::~SdlRendererBackend() {
  DropTextures();
  if (renderer_) SDL_DestroyRenderer(renderer_);
}

void SdlRendererBackend::SetRenderer(SDL_Renderer* renderer) { renderer_ = renderer; }

void SdlRendererBackend::DropTextures() {
  for (auto& [id, u] : textures_) SDL_DestroyTexture(u.texture);
  textures_.clear();
}

SDL_Texture* SdlRendererBackend::Upload(const TexturePtr& t) {
  if (auto it = textures_.find(t->id()); it != textures_.end()) return it->second.texture;
  SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, t->surface());
  if (!tex) {
    Log::Error(std::string("Display: cannot upload a texture: ") + SDL_GetError());
    return nullptr;
  }
  textures_.emplace(t->id(), Uploaded{t, tex});
  return tex;
}

void SdlRendererBackend::BeginFrame(Color clear) {
  if (!renderer_) return;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, Color::ToByte(clear.r), Color::ToByte(clear.g),
                         Color::ToByte(clear.b), 255);
  SDL_RenderClear(renderer_);
}

void SdlRendererBackend::Draw(const DrawCall& call) {
  if (!renderer_ || call.vertices.empty()) return;
  SDL_Texture* tex = call.texture ? Upload(call.texture) : nullptr;
  if (call.texture && !tex) return;
  SDL_BlendMode mode = call.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
  if (tex) SDL_SetTextureBlendMode(tex, mode);
  else SDL_SetRenderDrawBlendMode(renderer_, mode);
  static thread_local std::vector<SDL_Vertex> v;
  v.resize(call.vertices.size());
  for (size_t i = 0; i < v.size(); ++i) {
    const DisplayVertex& d = call.vertices[i];
    v[i].position = {d.x, d.y};
    v[i].color = {Color::ToByte(d.color.r), Color::ToByte(d.color.g), Color::ToByte(d.color.b),
                  Color::ToByte(d.color.a)};
    v[i].tex_coord = {d.u, d.v};
  }
  SDL_RenderGeometry(renderer_, tex, v.data(), static_cast<int>(v.size()),
                     call.indices.empty() ? nullptr : call.indices.data(),
                     static_cast<int>(call.indices.size()));
}

void SdlRendererBackend::EndFrame() {
  if (!renderer_) return;
  Present();
  if (++frame_ % 30 == 0)
    std::erase_if(textures_, [](auto& entry) {
      if (!entry.second.source.expired()) return false;
      SDL_DestroyTexture(entry.second.texture);
      return true;
    });
}

}  // namespace kelvora::platform
