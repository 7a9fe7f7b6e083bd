// SPDX-License-Identifier: GPL-3.0-or-later
#include "menus/LogoScript.h"

#include "core/DataManager.h"
#include "language/BibliotecaSonidos.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"

namespace kelvora {

// Plays the logo's two sounds from a routine and manages an object that has to outlive its scene.
// Start finds the audio sources, starts the routine, detaches the object from scene changes and
// queues its own removal; Update waits for the active scene to change and then strips the pictures
// once.
LogoScript::LogoScript() { DefineOperation("DestruirLogo", [this] { DestruirLogo(); }); }

void LogoScript::Start() {
  _musicaEntrada = gameObject().GetComponent<platform::AudioSource>();
  if (platform::Object* v = platform::Object::Find("VozEntrada")) _vozEntrada = v->GetComponent<platform::AudioSource>();
  StartRoutine(C_Sonidos());
  platform::Object::DontDestroyOnLoad(&gameObject());
  // An object kept across scene changes is not removed with its scene, so it needs this timer to
  // go away.
  Invoke("DestruirLogo", 7);
}

platform::Routine LogoScript::C_Sonidos() {
  if (DataManager::GetSonido() && _musicaEntrada) _musicaEntrada->Play();
  co_await platform::WaitSeconds{2.5f};
  // The sound setting is read again after the wait, so switching it off in those 2.5 s silences
  // the name too.
  if (DataManager::GetSonido() && _vozEntrada) {
    // The name in the chosen voice language.
    _vozEntrada->SetClip(BibliotecaSonidos::Clip("voz/" + DataManager::IdiomaVoz() + "/titulo"));
    _vozEntrada->Play();
  }
}

void LogoScript::Update() {
  // Over the next scene only the sounds stay: the pictures go with the start-up scene.
  if (_fuera || !platform::Engine::Exists() || platform::Engine::Current().activeScene().name() == "company") return;
  // The flag makes the clean-up run once; later frames return at the test above.
  _fuera = true;
  for (platform::SpriteRenderer* sr : gameObject().GetComponentsInChildren<platform::SpriteRenderer>(true))
    platform::Object::Destroy(&sr->gameObject());
}

void LogoScript::DestruirLogo() { platform::Object::Destroy(&gameObject()); }

}  // namespace kelvora
