// SPDX-License-Identifier: GPL-3.0-or-later
#include "gameplay/BonusCounter.h"

#include "core/TipoMinijuego.h"
#include "gameplay/LevelManager.h"
#include "platform/math/Mathf.h"
#include "platform/scene/Object.h"
#include "platform/scene/Time.h"

namespace kelvora {

namespace {
// Runs cycles of five fills, each ending in a flight to the star frame. Start ties the rules'
// events to Aparecer and Rellenar; Rellenar lights the slot at _rellenos and, on the fifth fill,
// restarts the count and schedules _resetHuecos. That clears the slots and raises _volando, and
// while it is set Update moves the flying copies, then switches them off.
void Encender(const platform::Ref<platform::SpriteRenderer>& sr, bool on) {
  if (sr) sr->SetEnabled(on);
}
}  // namespace

// Rellenar schedules the reset by this name, so the two strings must stay the same.
BonusCounter::BonusCounter() { DefineOperation("_resetHuecos", [this] { _resetHuecos(); }); }

void BonusCounter::Start() {
  _contadorEstrellas = platform::Object::Find("MarcoEstrellas");
  if (platform::Object* o = platform::Object::Find("LevelManager")) _lm = o->GetComponent<LevelManager>();
  if (!_lm) return;
  // The rules say when the counter shows and when a slot fills.
  platform::Ref<BonusCounter> yo(this);
  _lm->Reglas().BonusEmpieza.Escuchar([yo] {
    if (yo) yo->Aparecer();
  });
  _lm->Reglas().Relleno.Escuchar([yo] {
    if (yo && yo->_lm) yo->Rellenar(yo->_lm->Reglas().minijuego() == kMinijuegoColoresVarios);
  });
}

FormaBonus* BonusCounter::Hueco(int i) {
  if (i < 0 || i >= static_cast<int>(FormasBonus.size())) return nullptr;
  return &FormasBonus[static_cast<std::size_t>(i)];
}

void BonusCounter::Aparecer() {
  for (FormaBonus& f : FormasBonus) {
    Encender(f.Hueco, true);
    Encender(f.Forma, false);
    Encender(f.Multicolor, false);
    Encender(f.FormaFX, false);
    Encender(f.MulticolorFX, false);
  }
  if (auto* sr = gameObject().GetComponent<platform::SpriteRenderer>()) sr->SetEnabled(true);
}

void BonusCounter::InicializarFormas(bool animal, bool formasVarias, bool coloresVarios) {
  // Kept for _resetHuecos, which shows the overlay copies only when this is set.
  if (coloresVarios) _coloresVarios = true;
  // A call that comes before Start has no _lm yet and falls back on the shared instance.
  LevelManager* lm = _lm ? _lm.Get() : LevelManager::Instance();
  if (!lm) return;
  const platform::Color color = coloresVarios ? platform::Color::Black() : lm->ObtenerColorCorrecto();
  for (FormaBonus& f : FormasBonus) {
    // Asked for once per slot, so that with formasVarias each slot makes its own draw; the slot's
    // outline, shape and flying copy then share that picture.
    const std::string dibujo = formasVarias ? lm->FormaSeleccionada(-1, false, false) : lm->ObtenerFormaCorrecta(animal);
    for (auto* sr : {f.Hueco.Get(), f.Forma.Get(), f.FormaFX.Get()})
      if (sr) sr->SetPicture(dibujo);
    for (auto* sr : {f.Forma.Get(), f.FormaFX.Get()})
      if (sr) sr->SetColor(color);
    if (f.FX) f.FX->SetSortingLayerName("FX");
  }
}

int BonusCounter::Rellenar(bool coloresVarios) {
  // Past the last slot Hueco gives null: nothing lights, but the fill still counts.
  if (FormaBonus* f = Hueco(_rellenos)) {
    Encender(f->Forma, true);
    Encender(f->Multicolor, coloresVarios);
    if (f->FX) {
      f->FX->Stop(true, false);
      f->FX->Play(true);
    }
  }
  _rellenos += 1;
  if (_rellenos < 5) return _rellenos;
  // The count restarts before the delayed clearing, so a fill within those 0.2 seconds already
  // lights slot 0 of the next cycle.
  _rellenos = 0;
  Invoke("_resetHuecos", 0.2f);
  return 5;
}

void BonusCounter::_resetHuecos() {
  _progresoEfecto = 0;
  _volando = true;
  for (int i = 0; i < static_cast<int>(FormasBonus.size()); ++i) {
    FormaBonus& f = FormasBonus[static_cast<std::size_t>(i)];
    // Slots below _rellenos were filled again during the delay and stay lit: after one such fill,
    // slot 0 keeps its shape and the slots from 1 on are cleared.
    if (i >= _rellenos) {
      Encender(f.Forma, false);
      Encender(f.Multicolor, false);
    }
    Encender(f.FormaFX, true);
    Encender(f.MulticolorFX, _coloresVarios);
  }
}

void BonusCounter::Update() {
  if (!_volando) return;
  // Progress grows by 4 per second, so a frame of 0.05 s adds 0.2 and the flight ends after 0.25
  // s.
  _progresoEfecto = platform::Mathf::MoveTowards(_progresoEfecto, 1, 4 * platform::Time::DeltaTime());
  if (_progresoEfecto < 1) {
    if (!_contadorEstrellas) return;
    const platform::Vector3 destino = _contadorEstrellas->transform().position();
    for (FormaBonus& f : FormasBonus) {
      if (!f.FormaFX || !f.Hueco) continue;
      // Both ends are read again each frame, so the path stays right if the counter or the star
      // frame moves; at progress 0.5 a copy is halfway.
      const platform::Vector3 desde = f.Hueco->transform().position();
      f.FormaFX->transform().SetPosition(desde + (destino - desde) * _progresoEfecto);
    }
    return;
  }
  for (FormaBonus& f : FormasBonus) {
    Encender(f.FormaFX, false);
    Encender(f.MulticolorFX, false);
  }
  _volando = false;
  _progresoEfecto = 0;
}

platform::Transform* BonusCounter::GetDestinoVuelo() {
  // Right after a fifth fill the count is 0, so the next shape flies to the first slot. Without a
  // slot or an outline, the counter's own transform stands in.
  FormaBonus* f = Hueco(_rellenos);
  return f && f->Hueco ? &f->Hueco->transform() : &transform();
}

}  // namespace kelvora
