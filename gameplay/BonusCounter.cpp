#include "gameplay/BonusCounter.h"

#include "gameplay/LevelManager.h"
#include "platform/scene/Object.h"

namespace kelvora {

BonusCounter::BonusCounter() { DefineOperation("_resetHuecos", [this] { _resetHuecos(); }); }

void BonusCounter::Start() {
  if (platform::Object* o = platform::Object::Find("LevelManager")) _lm = o->GetComponent<LevelManager>();
}

void BonusCounter::Aparecer() {
  for (FormaBonus& f : FormasBonus) {
    if (f.Hueco) f.Hueco->SetEnabled(true);
    if (f.Forma) f.Forma->SetEnabled(false);
    if (f.Multicolor) f.Multicolor->SetEnabled(false);
  }
  if (auto* sr = gameObject().GetComponent<platform::SpriteRenderer>()) sr->SetEnabled(true);
}

void BonusCounter::InicializarFormas(bool animal, bool formasVarias, bool coloresVarios) {
  LevelManager* lm = _lm ? _lm.Get() : LevelManager::Instance();
  if (!lm) return;
  if (coloresVarios) _coloresVarios = true;
  for (FormaBonus& f : FormasBonus) {
    const std::string dibujo = formasVarias ? lm->FormaSeleccionada(-1, false, false) : lm->ObtenerFormaCorrecta(animal);
    if (f.Hueco) f.Hueco->SetPicture(dibujo);
    if (f.Forma) {
      f.Forma->SetPicture(dibujo);
      f.Forma->SetColor(coloresVarios ? platform::Color::Black() : lm->ObtenerColorCorrecto());
    }
    if (f.FX) f.FX->SetSortingLayerName("FX");
  }
}

int BonusCounter::Rellenar(bool coloresVarios) {
  if (FormasBonus.empty()) return 0;
  FormaBonus& f = FormasBonus[static_cast<std::size_t>(_rellenos % static_cast<int>(FormasBonus.size()))];
  if (f.Forma) f.Forma->SetEnabled(true);
  if (f.Multicolor) f.Multicolor->SetEnabled(coloresVarios);
  if (f.FX) {
    f.FX->Stop(true, false);
    f.FX->Play(true);
  }
  _rellenos += 1;
  if (_rellenos < 5) return _rellenos;
  _rellenos = 0;
  Invoke("_resetHuecos", 0.2f);
  return 5;
}

void BonusCounter::_resetHuecos() {
  for (int i = _rellenos; i < static_cast<int>(FormasBonus.size()); ++i) {
    FormaBonus& f = FormasBonus[static_cast<std::size_t>(i)];
    if (f.Forma) f.Forma->SetEnabled(false);
    if (f.Multicolor) f.Multicolor->SetEnabled(false);
  }
}

platform::Transform* BonusCounter::GetDestinoVuelo() {
  if (FormasBonus.empty()) return &transform();
  FormaBonus& f = FormasBonus[static_cast<std::size_t>(_rellenos % static_cast<int>(FormasBonus.size()))];
  return f.Hueco ? &f.Hueco->transform() : &transform();
}

}  // namespace kelvora
