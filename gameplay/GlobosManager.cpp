// SPDX-License-Identifier: GPL-3.0-or-later
#include "gameplay/GlobosManager.h"

#include <algorithm>
#include <string>

#include "core/PatronesColor.h"
#include "gameplay/GloboScript.h"
#include "gameplay/LevelManager.h"
#include "platform/base/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Object.h"
#include "platform/scene/Random.h"
#include "platform/scene/Scene.h"

namespace kelvora {

using platform::Object;
using platform::Random;

namespace {

void Orden(Object& o, const char* hijo, int orden) {
  if (platform::Transform* t = o.transform().Find(hijo))
    if (auto* sr = t->gameObject().GetComponentInChildren<platform::SpriteRenderer>(true)) sr->SetSortingOrder(orden);
}

}  // namespace

float GlobosManager::EnCarril(float x, float escala) const {
  const platform::Camera* cam = platform::Camera::Main();
  const float mitad = cam ? cam->halfExtents().x : 8.9f;
  const float centro = cam ? cam->transform().position().x : 0.f;
  // The picture is one unit across at scale 1, its touch circle 1.2. Each lane holds columns a
  // big balloon apart, so balloons rise side by side rather than one behind the other.
  const float borde = 0.6f * escala;
  const float ancho = 1.2f * 0.8f * EscalaGlobos;  // the biggest balloon's touch circle
  const float desde = AnchoLibre + ancho / 2, hasta = std::max(desde, mitad - std::max(ancho / 2, 1.f));
  const int columnas = std::max(1, static_cast<int>((hasta - desde) / ancho) + 1);
  const int n = x < 0 ? static_cast<int>(x) + 8 : static_cast<int>(x);  // 0..7 within its lane
  const int c = (n * 5) % columnas;  // spread the eight draws over the columns
  const float d = columnas > 1 ? desde + (hasta - desde) * static_cast<float>(c) / static_cast<float>(columnas - 1) : desde;
  (void)borde;
  return centro + (x < 0 ? -d : d);
}

void GlobosManager::OnEnable() {
  if (_lanzado) return;
  _lanzado = true;
  Lanzar();
}

void GlobosManager::Lanzar() {
  if (Object* o = Object::Find("LevelManager")) _lm = o->GetComponent<LevelManager>();
  if (PlantillasGlobo.size() < 2 || ColoresGlobos.size() < 5) {
    platform::Log::Warning("GlobosManager: needs two balloon templates and five colours; no balloons");
    return;
  }
  for (int i = 0; i < numberOfObjects; ++i) {
    const auto& plantilla = PlantillasGlobo[static_cast<std::size_t>(Random::RangeInclusive(0, 1))];
    Object& globo = gameObject().scene().Instantiate(plantilla, nullptr, transform().position());
    globo.transform().SetRotation(transform().rotation());
    float x = static_cast<float>(Random::RangeInclusive(-8, 7));
    const float y = static_cast<float>(Random::RangeInclusive(-15, -10));
    if (auto* rb = globo.GetComponent<platform::Rigidbody>()) rb->SetGravityScale(rb->gravityScale() - Random::Range(4.f, 10.f));
    const float s = Random::Range(0.5f, 0.8f) * EscalaGlobos;
    if (AnchoLibre > 0) x = EnCarril(x, s);
    globo.transform().SetPosition({x, y, -0.1f - static_cast<float>(i) / 100.f});
    globo.transform().SetLocalScale({s, s, 1});
    if (i % 4 == 0 && i <= 20)
      if (auto* g = globo.GetComponent<GloboScript>()) g->ActivarEstrella(_lm.Get());
    const int base = 302 + 3 * i;
    if (auto* sr = globo.GetComponent<platform::SpriteRenderer>()) {
      sr->SetColor(ColoresGlobos[static_cast<std::size_t>(Random::RangeInclusive(0, 4))]);
      PatronesColor::AplicarSegunTinte(*sr);
      sr->SetSortingOrder(base - 2);
    }
    Orden(globo, "brillo1", base - 1);
    Orden(globo, "brillo2", base);
    // A star balloon's star is drawn over its own body (and under the balloons made after it).
    Orden(globo, "Estrella", base - 1);
    _globos.emplace_back(&globo);
  }
}

}  // namespace kelvora
