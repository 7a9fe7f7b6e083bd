// SPDX-License-Identifier: GPL-3.0-or-later
#include "language/MusicManager.h"

#include <algorithm>

#include "core/DataManager.h"
#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"
#include "platform/scene/Random.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"

namespace kelvora {

using platform::Log;

// Turns scene loads and outside calls into changes on a few audio sources. Awake registers a scene
// listener; each load asks TemaDeEscena for a theme and hands it to CambiaA, which only marks the
// theme and arms the fade. Update then does the gradual work: Fundido lowers the unmarked themes
// and Vuelo moves the flight pitch. The flags _silencio and _pausa are shared by nearly all entry
// points, so the order in which they change relative to these calls matters.
platform::Ref<MusicManager> MusicManager::s_musicManager;

namespace {

// The sounding theme plays at this volume; the others start their fade from musicVolume.
constexpr float kVolumenTema = 0.8f;
// A fade ends, and the flight loop falls silent, within this distance of its end value.
constexpr float kUmbral = 0.01f;

// Moves by at most `paso` and never passes the target: from 1.95 towards 2 with step 0.1 the
// result is exactly 2. The step must not be negative.
float Acercar(float actual, float objetivo, float paso) {
  if (actual < objetivo) return std::min(actual + paso, objetivo);
  return std::max(actual - paso, objetivo);
}

}  // namespace

MusicManager::MusicManager() {
  DefineOperation("PlayLogo", [this] { PlayLogo(); });
  DefineOperation("PararSilenciosas", [this] { PararSilenciosas(); });
}

MusicManager::~MusicManager() = default;

MusicManager* MusicManager::Instance() { return s_musicManager.Get(); }

void MusicManager::Awake() {
  if (MusicManager* otro = s_musicManager.Get(); otro && otro != this) {
    // Only the start-up scene makes one; a second start-up must not double the music.
    Log::Warning("MusicManager: another music manager exists, this one removes itself");
    // Start returns early on this flag, so the duplicate never replaces s_musicManager.
    duplicado_ = true;
    platform::Object::Destroy(&gameObject());
    return;
  }
  platform::Object::DontDestroyOnLoad(&gameObject());
  // The lambda captures this, so the handle is kept for OnDestroy to unregister it.
  sceneListener_ = platform::Engine::Current().OnSceneLoaded([this](platform::Scene& s) { _onSceneLoaded(s); });
}

void MusicManager::Start() {
  if (duplicado_) return;
  s_musicManager = this;
  pitchVuelo = pitchVueloMin;
}

void MusicManager::OnDestroy() {
  // The handle stays 0 in a duplicate, which returned from Awake before registering. The engine
  // itself may already be gone at this point.
  if (sceneListener_ != 0 && platform::Engine::Exists())
    platform::Engine::Current().RemoveSceneLoaded(sceneListener_);
  sceneListener_ = 0;
}

// The "Menu" result depends on where the player came from. After "Edicion" it names the theme that
// scene already uses, so CambiaA lets it play on without a restart. Any scene not listed gets
// "MainTheme".
std::string MusicManager::TemaDeEscena(std::string_view escena, std::string_view anterior, bool cinematicaVista) {
  if (escena == "Gameplay") return "BrujaBuena";
  if (escena == "Didactico" || escena == "Didactico2" || escena == "Didactico3" || escena == "Cinematica" ||
      escena == "ZonaDidactica")
    return "Puzzles";
  if (escena == "Edicion") return "AmbienteBosque";
  if (escena == "Menu") {
    if (anterior == "Gameplay") return std::string(kNinguna);  // the delivery picks the music
    if (anterior == "Edicion") return "AmbienteBosque";
    return cinematicaVista ? "MainTheme" : "";
  }
  if (escena == "creditos") return "MelodiaMarimbas";
  if (escena == "company") return "";
  return "MainTheme";
}

void MusicManager::_onSceneLoaded(platform::Scene& scene) {
  _silencio = !DataManager::GetSonido();
  // A level left from its pause screen would otherwise keep effects and the flight loop blocked in
  // the next scene.
  _pausa = false;
  if (_silencio) return;
  const std::string& nombre = scene.name();
  const std::string tema = TemaDeEscena(nombre, nivelAnterior, nombre == "Menu" && DataManager::GetCinematica());
  if (!tema.empty()) CambiaA(tema);
  // Must follow the choice of theme: set earlier, "Menu" would see itself as the previous scene
  // and the "Gameplay" and "Edicion" cases would never match.
  nivelAnterior = nombre;
}

// Visits the whole list, since the themes that do not match must be unmarked for Fundido to fade
// them. An unknown name therefore fades everything out just as "Ninguna" does, but with a warning.
void MusicManager::CambiaA(std::string_view tema) {
  if (_silencio) return;
  bool encontrado = false;
  for (TemaMusical& t : Temas) {
    if (t.Nombre == tema) {
      encontrado = true;
      if (platform::AudioSource* s = t.Sonido.Get()) {
        s->SetBus(platform::AudioBus::Music);  // lowered while a voice speaks
        s->SetVolume(kVolumenTema);
        // A theme that is already playing, even one halfway through its fade, continues from its
        // current position.
        if (!s->isPlaying()) s->Play();
      }
      t.Sonando = true;
    } else {
      t.Sonando = false;
    }
  }
  if (!encontrado && tema != kNinguna) AvisarUnaVez("theme", tema);
  fadeMusic = true;
  // Restarts the fade from the top; with fadeSpeed 2 and frames of 0.02 s it drops 0.04 a frame
  // and ends on the 25th.
  musicVolume = 1;
}

void MusicManager::Update() {
  const float dt = platform::Time::DeltaTime();
  Fundido(dt);
  Vuelo(dt);
}

void MusicManager::Fundido(float dt) {
  if (!fadeMusic) return;
  musicVolume = std::max(0.f, musicVolume - fadeSpeed * dt);
  for (TemaMusical& t : Temas)
    if (platform::AudioSource* s = t.Sonido.Get()) s->SetVolume(t.Sonando ? kVolumenTema : musicVolume);
  // Volume alone would leave the faded sources running, so they are stopped here. Clearing
  // fadeMusic keeps this method idle until the next CambiaA.
  if (musicVolume <= kUmbral) {
    for (TemaMusical& t : Temas)
      if (platform::AudioSource* s = t.Sonido.Get(); s && !t.Sonando) s->Stop();
    fadeMusic = false;
    musicVolume = 0;
  }
}

void MusicManager::Vuelo(float dt) {
  const float objetivo = vueloSonando ? pitchVueloMax : pitchVueloMin;
  // With the default range 1 to 2 and pitchVueloVar 1, the rise takes one second and the fall half
  // a second.
  const float paso = (objetivo > pitchVuelo ? 1.f : 2.f) * pitchVueloVar * dt;
  pitchVuelo = Acercar(pitchVuelo, objetivo, paso);
  platform::AudioSource* fuente = FuenteVuelo.Get();
  if (!fuente) return;
  fuente->SetPitch(pitchVuelo);
  // The pitch doubles as the on/off state: with a minimum of 1 the loop sounds only above 1.01, so
  // after landing it winds down before it stops. A pause stops it at any pitch.
  if (pitchVuelo > pitchVueloMin + kUmbral && !_pausa) {
    if (!fuente->isPlaying()) fuente->Play();
  } else if (fuente->isPlaying()) {
    fuente->Stop();
  }
}

void MusicManager::DisparaSonido(std::string_view sonido) {
  if (_silencio || _pausa) return;
  platform::AudioSource* fuente = FuenteEfectos.Get();
  // With either variant missing, "Error" is looked up in the list like any other effect.
  if (sonido == "Error" && Error1 && Error2) {
    if (fuente) fuente->PlayOneShot(platform::Random::Value() > 0.5f ? Error1 : Error2);
    return;
  }
  bool encontrado = false;
  // There is no early exit: entries that share a name all play together.
  for (const EfectoSonido& e : EfectosSonido) {
    if (e.Nombre != sonido) continue;
    encontrado = true;
    if (fuente) fuente->PlayOneShot(e.Sonido);
  }
  if (!encontrado) AvisarUnaVez("effect", sonido);
}

void MusicManager::SetSilencio(bool silencio) {
  if (silencio) {
    // Must come before _silencio is set, because CambiaA does nothing while silenced. Fundido does
    // not check the flag, so the fade still runs to its end.
    CambiaA(kNinguna);
    _silencio = true;
  } else {
    _silencio = false;
    CambiaA("MainTheme");
  }
  DataManager::SetSonido(!silencio);
}

void MusicManager::SetPasos(bool sonar) {
  if (_silencio) return;
  platform::AudioSource* pasos = FuentePasos.Get();
  if (!pasos) return;
  if (sonar) {
    // Repeated calls with the same value leave the loop running instead of restarting it.
    if (!pasos->isPlaying()) pasos->Play();
  } else if (pasos->isPlaying()) {
    pasos->Stop();
  }
}

void MusicManager::ActivarSonidoVuelo(bool activo) {
  if (!_silencio) vueloSonando = activo;
}

void MusicManager::Pausa(bool pausa) {
  SetPasos(!pausa);
  if (!_silencio) vueloSonando = !pausa;
  // Vuelo reads this on the next update and stops the flight loop without waiting for the pitch to
  // fall.
  _pausa = pausa;
  for (TemaMusical& t : Temas) {
    platform::AudioSource* s = t.Sonido.Get();
    // Only the marked theme is held; those fading out are left to Fundido.
    if (!s || !t.Sonando) continue;
    if (pausa) {
      s->Pause();
    } else {
      s->UnPause();
    }
  }
}

void MusicManager::PlayLogo() {
  if (!_silencio) DisparaSonido("logomelodia");
}

void MusicManager::PararSilenciosas() {
  for (TemaMusical& t : Temas)
    if (platform::AudioSource* s = t.Sonido.Get(); s && !t.Sonando) s->Stop();
}

void MusicManager::AvisarUnaVez(std::string_view que, std::string_view nombre) {
  // Keyed by name alone, so a theme and an effect with the same missing name share one warning.
  // This keeps a call repeated every frame from flooding the log.
  if (avisados_.contains(nombre)) return;
  avisados_.emplace(nombre);
  Log::Warning("MusicManager: no " + std::string(que) + " named \"" + std::string(nombre) + "\", nothing plays");
}

}  // namespace kelvora
