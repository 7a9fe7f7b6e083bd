// SPDX-License-Identifier: GPL-3.0-or-later
#include "gameplay/FeedbackTexto.h"

#include "core/KelvoraManager.h"
#include "language/LocalizationManager.h"
#include "platform/anim/Animator.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/Object.h"
#include "platform/scene/Random.h"
#include "platform/scene/Time.h"

namespace kelvora {

// Shows one text at a time among the enabled instances, which OnEnable and OnDisable keep in a
// shared list. Lanzar walks that list twice, first for a text that outranks it and then to hide
// the others, before it sets its own text and triggers the animation. Start finds the animator and
// text mesh that this needs; without a "GameManager" object it leaves them unset and the keys
// untranslated.
void FeedbackTexto::Start() {
  if (!platform::Object::Find("GameManager")) return;
  _gm = KelvoraManager::Instance();
  _animFeedback = gameObject().GetComponent<platform::Animator>();
  _eftmFeedback = gameObject().GetComponentInChildren<platform::TextMesh>(true);
  for (std::string& t : Textos) t = LocalizationManager::Localize(t, "");
}

namespace {
// Holds plain pointers, so each instance must leave the list in OnDisable before it is destroyed.
std::vector<FeedbackTexto*>& Activos() {
  static std::vector<FeedbackTexto*> activos;
  return activos;
}
}  // namespace

void FeedbackTexto::OnEnable() { Activos().push_back(this); }

void FeedbackTexto::OnDisable() { std::erase(Activos(), this); }

void FeedbackTexto::Ocultar() {
  if (_animFeedback) {
    _animFeedback->ResetTrigger("Lanzar");  // a launch of this frame would bring it back
    _animFeedback->Play("Oculto");
  }
  if (_eftmFeedback) _eftmFeedback->gameObject().SetActive(false);
  _lanzadoEn = -1;
}

bool FeedbackTexto::Mostrando() const {
  // A launch counts as showing from its own frame, before the animation has switched the text on,
  // so a second launch in that frame still sees it.
  return _lanzadoEn == platform::Time::FrameCount() || (_eftmFeedback && _eftmFeedback->gameObject().activeSelf());
}

void FeedbackTexto::Lanzar() {
  if (Textos.empty()) return;
  // Checked before anything is hidden, so a dropped launch leaves the screen as it was. A showing
  // text of priority 1 stops a launch of priority 0; between equals the newer one wins.
  for (FeedbackTexto* otro : Activos())
    if (otro != this && otro->Prioridad > Prioridad && otro->Mostrando()) return;
  for (FeedbackTexto* otro : Activos())
    if (otro != this) otro->Ocultar();
  _lanzadoEn = platform::Time::FrameCount();
  // Both bounds are included, hence the size minus one.
  const int i = platform::Random::RangeInclusive(0, static_cast<int>(Textos.size()) - 1);
  if (_eftmFeedback) _eftmFeedback->SetText(Textos[static_cast<std::size_t>(i)]);
  if (_animFeedback) {
    _animFeedback->SetInteger("Tipo", platform::Random::RangeInclusive(0, 1));
    _animFeedback->SetTrigger("Lanzar");
  }
}

std::string FeedbackTexto::TextoActual() const { return _eftmFeedback ? _eftmFeedback->text() : std::string(); }

}  // namespace kelvora
