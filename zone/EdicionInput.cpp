// SPDX-License-Identifier: GPL-3.0-or-later
#include "zone/EdicionInput.h"

#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics2D.h"
#include "platform/scene/Object.h"
#include "platform/scene/Time.h"
#include "zone/EdicionManager.h"

namespace kelvora {

using platform::Input;
using platform::TouchPhase;

// Turns one finger or the mouse into orders for the manager. Update keeps the holder in _idToque:
// -1 for none, 0 for the mouse, finger id plus 1 for a touch. A press on the part takes it, later
// frames send it the pointer's position, reaching the witch places it and a release elsewhere
// sends it back. While nothing is held an idle clock runs, and after five seconds the pointing
// hand appears.
void EdicionInput::Start() {
  _camara = platform::Camera::Main();
  if (platform::Object* o = platform::Object::Find("EdicionManager")) _em = o->GetComponent<EdicionManager>();
  if (platform::Object* o = platform::Object::FindIncludingInactive("dedo")) _animDedo = o->GetComponent<platform::Animator>();
  _tocaba = Input::TouchesAsMouse();
  // Set once the old value is stored, so a component destroyed before Start ran restores nothing.
  _cambioRaton = true;
  Input::SetTouchesAsMouse(false);
}

void EdicionInput::OnDestroy() {
  // The setting is the whole game's: the next scene gets it back as it was.
  if (_cambioRaton) Input::SetTouchesAsMouse(_tocaba);
}

bool EdicionInput::checkParte(platform::Vector2 posicion) const {
  const platform::Camera* cam = _camara.Get();
  if (!cam) return false;
  const platform::Vector3 mundo = cam->ScreenToWorld(posicion);
  // With nothing held the test looks for the part, with something held for the witch. Callers must
  // therefore run it before they reset _idToque.
  const int mascara = _idToque < 0 ? MascaraParte : MascaraBruja;
  return platform::Physics2D::GetRayIntersection(mundo.xy(), mascara).collider != nullptr;
}

void EdicionInput::Soltar(EdicionManager& em, platform::Vector2 posicion) {
  if (checkParte(posicion)) em.ColocarParte();
  else em.RetornoParte();
  _idToque = -1;
}

void EdicionInput::Seguir(EdicionManager& em, platform::Vector2 posicion) {
  if (checkParte(posicion)) {
    // Reaching the witch is enough; no release is needed.
    em.ColocarParte();
    _idToque = -1;
    return;
  }
  if (const platform::Camera* cam = _camara.Get()) em.EstablecerDestino(cam->ScreenToWorld(posicion), false);
}

void EdicionInput::MostrarDedo(bool mostrar) {
  if (platform::Animator* a = _animDedo.Get()) a->SetBool("Mostrar", mostrar);
}

void EdicionInput::Update() {
  EdicionManager* em = _em.Get();
  if (!em) return;
  if (_idToque < 0) {
    if (Input::GetMouseButtonDown(0)) {
      if (checkParte(Input::MousePosition())) _idToque = 0;
    } else {
      for (const platform::Touch& t : Input::Touches()) {
        // Any finger that is down counts, not only one just pressed, so sliding onto the part
        // takes it too.
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
        if (!checkParte(t.position)) continue;
        // Shifted by one because 0 means the mouse: finger 0 is stored as 1.
        _idToque = t.fingerId + 1;
        break;
      }
    }
    if (_idToque >= 0) {
      _tiempoInactivo = 0;
      MostrarDedo(false);
      return;
    }
  } else if (_idToque > 0) {
    const platform::Touch* toque = nullptr;
    for (const platform::Touch& t : Input::Touches())
      if (t.fingerId == _idToque - 1) toque = &t;
    // The finger is gone without an Ended phase, so there is no last position to test and the part
    // goes back.
    if (!toque) {
      em->RetornoParte();
      _idToque = -1;
    } else if (toque->phase == TouchPhase::Ended || toque->phase == TouchPhase::Canceled) {
      Soltar(*em, toque->position);
    } else {
      Seguir(*em, toque->position);
    }
  } else {
    if (Input::GetMouseButtonUp(0)) {
      Soltar(*em, Input::MousePosition());
    } else if (Input::GetMouseButton(0)) {
      Seguir(*em, Input::MousePosition());
    } else {
      // The mouse held the part, yet the button is neither down nor just released; the hold is
      // given up so that the part can be taken again.
      platform::Log::Warning("Error de entrada");
      em->RetornoParte();
      _idToque = -1;
    }
  }
  if (_idToque >= 0) {
    _tiempoInactivo = 0;
    MostrarDedo(false);
  } else {
    _tiempoInactivo += platform::Time::DeltaTime();
    if (_tiempoInactivo > 5) MostrarDedo(true);
  }
}

}  // namespace kelvora
