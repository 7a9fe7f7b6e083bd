// SPDX-License-Identifier: GPL-3.0-or-later
#include "uianim/ShineMaterial.h"

#include <memory>

#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Object.h"
#include "platform/ui/Image.h"

namespace kelvora {

ShinePicture ShinePicture::On(const platform::Object& object) {
  ShinePicture p;
  p.sprite = object.GetComponent<platform::SpriteRenderer>();
  p.image = object.GetComponent<platform::Image>();
  return p;
}

platform::MaterialPtr ShinePicture::Material() const {
  if (platform::SpriteRenderer* s = sprite.Get()) {
    s->material();  // makes the renderer's material its own
    return s->sharedMaterial();
  }
  if (platform::Image* i = image.Get()) {
    // A UI material may be shared by many images: the shine gets a copy of its own.
    if (!i->material() || i->material().use_count() > 1)
      i->SetMaterial(std::make_shared<platform::Material>(i->material() ? *i->material() : platform::Material("UI")));
    return i->material();
  }
  return nullptr;
}

platform::PicturePtr ShinePicture::Picture() const {
  if (platform::SpriteRenderer* s = sprite.Get(); s && s->picture()) return s->picture();
  if (platform::Image* i = image.Get(); i && i->picture()) return i->picture();
  return nullptr;
}

}  // namespace kelvora
