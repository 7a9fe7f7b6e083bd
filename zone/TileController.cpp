// SPDX-License-Identifier: GPL-3.0-or-later
#include "zone/TileController.h"

#include <algorithm>
#include <cmath>

#include "core/PatronesColor.h"
#include "platform/base/Log.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Object.h"
#include "platform/scene/Random.h"
#include "platform/scene/Time.h"
#include "zone/DidacticoManager.h"
#include "zone/ToquesZona.h"

namespace kelvora {
namespace {
// Turns a four-faced tile by quarters and reports to DidacticoManager when it comes to rest right
// or leaves that position. Update passes a new touch to Girar, which only sets a target angle; the
// following updates move _anguloActual towards it and let AplicarGiro redraw the faces. The tile
// rests on multiples of 90, and a completed 360 is folded back to 0, the one right angle.
constexpr float kGrados = 3.14159265f / 180.f;
}

TileController::TileController() {
  DefineOperation("RellenaCaras", [this] { RellenaCaras(); });
}

void TileController::Buscar() {
  if (_didacticoManager) return;
  if (platform::Object* o = platform::Object::FindIncludingInactive("DidacticoManager"))
    _didacticoManager = o->GetComponent<DidacticoManager>();
}

void TileController::Awake() {
  _fxAcierto = gameObject().GetComponentInChildren<platform::ParticleEffect>(true);
  // A tile never starts right: 90, 180 or 270 degrees.
  _anguloActual = _anguloObjetivo = static_cast<float>(platform::Random::RangeInclusive(1, 3) * 90);
  AplicarGiro(_anguloActual);
}

void TileController::Start() { Buscar(); }

void TileController::RellenaCaras() {
  // This can be called by name before Start has run, so the manager is looked up here too; Buscar
  // keeps the first one it finds.
  Buscar();
  for (int i = 0; i < 4; ++i) {
    platform::SpriteRenderer* cara = Opciones[static_cast<size_t>(i)];
    if (!_didacticoManager) {
      platform::Log::Warning("Sin didacticomanager");
      continue;
    }
    if (!cara) continue;
    cara->SetPicture(_didacticoManager->ObtenerForma(i == 0, PiezasPuzzle, PosicionPieza));
    cara->SetColor(_didacticoManager->ObtenerColor(i == 0));
    PatronesColor::AplicarSegunTinte(*cara);
  }
}

void TileController::Girar() {
  if (_girando) return;
  _girando = true;
  // Leaving 0 takes back the PosicionCorrecta reported on arrival. The starting angle is never 0,
  // so the first report is always a correct one and the two then alternate.
  if (_anguloActual == 0) {
    if (_didacticoManager) _didacticoManager->PosicionIncorrecta();
    if (_fxAcierto) _fxAcierto->Stop();
  }
  _anguloObjetivo = _anguloActual + 90;
}

void TileController::AplicarGiro(float angulo) {
  // Face j faces the viewer at angle 90 j; a face turned by r shows squashed by cos r, its
  // centre moved by half the edge times sin r. The face nearer the viewer draws on top.
  for (int j = 0; j < 4; ++j) {
    platform::SpriteRenderer* cara = Opciones[static_cast<size_t>(j)];
    if (!cara) continue;
    // Brings r into the range from -180 up to, but not including, 180. At angulo 270, face 0 gets
    // 270 and then -90, so its cosine is about 0 and it is hidden; face 3 gets 0 and shows at full
    // height.
    float r = std::fmod(angulo - 90.f * static_cast<float>(j), 360.f);
    if (r < -180) r += 360;
    if (r >= 180) r -= 360;
    const float c = std::cos(r * kGrados), s = std::sin(r * kGrados);
    // A face held by a parent other than Pieza is moved, squashed and hidden through that parent,
    // so whatever else hangs there goes with it.
    platform::Transform& t = cara->transform().parent() && cara->transform().parent() != Pieza
                                 ? *cara->transform().parent()
                                 : cara->transform();
    const bool visible = c > 0.02f;
    t.gameObject().SetActive(visible);
    if (!visible) continue;
    t.SetLocalPosition({0, AltoCara * 0.5f * s, 0});
    t.SetLocalScale({1, c, 1});
    // Steps of two keep whole faces apart: a face seen straight on has c = 1 and draws at 19 with
    // its siblings at 18, while one at 45 degrees rounds 2.83 to 3 and gets 17 and 16.
    const int delante = static_cast<int>(std::lround(c * 4));
    for (auto* sr : t.gameObject().GetComponentsInChildren<platform::SpriteRenderer>(true))
      sr->SetSortingOrder((sr == cara ? 11 : 10) + 2 * delante);
  }
}

void TileController::Update() {
  if (!ToquesZona::NuevosSobre(gameObject()).empty()) Girar();
  if (!_girando) return;
  if (_anguloObjetivo > _anguloActual) {
    // The clamp lands exactly on the target, which the comparisons with 0 rely on. The hop is 0 at
    // both ends of the quarter and reaches Desplazamiento at 45 degrees.
    _anguloActual = std::min(_anguloObjetivo, _anguloActual + VelocidadGiro * platform::Time::DeltaTime());
    const float enCuarto = std::fmod(_anguloActual, 90.f);
    const float salto = Desplazamiento * (1 - std::fabs(45 - enCuarto) / 45);
    if (Pieza) Pieza->SetLocalPosition({0, salto, 0});
    AplicarGiro(_anguloActual);
    return;
  }
  // Reached one update after the target was hit; a tap in that update is still ignored, because
  // Girar ran while _girando was set.
  _girando = false;
  if (_anguloActual >= 360) {
    _anguloActual = _anguloObjetivo = 0;
    AplicarGiro(0);
    if (_didacticoManager) _didacticoManager->PosicionCorrecta();
    if (_fxAcierto) _fxAcierto->Play();
  }
}

}  // namespace kelvora
