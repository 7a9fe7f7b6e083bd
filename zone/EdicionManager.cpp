// SPDX-License-Identifier: GPL-3.0-or-later
#include "zone/EdicionManager.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/KelvoraManager.h"
#include "language/MusicManager.h"
#include "platform/base/Log.h"
#include "platform/render/Camera.h"
#include "platform/scene/Object.h"
#include "platform/scene/Time.h"

namespace kelvora {
namespace {

// Runs the dragging and the ending of one witch's change. Start settles the witch and her record
// of parts and puts part 0 in play. EstablecerDestino, also reached through ColocarParte and
// RetornoParte, only sets a goal, and Update moves the part there frame by frame. Arriving with
// _colocado set leads to ParteColocada, which brings the next part into play or starts
// C_EndEdition. Whichever way the ad step goes, control comes to AfterAdShownAction. s_instance
// gives other code the component from its Start to its OnDestroy.
platform::Ref<EdicionManager> s_instance;

}  // namespace

platform::Hook<bool()> EdicionManager::AnuncioPropioPendiente{"EdicionManager::AnuncioPropioPendiente"};
platform::Hook<void(std::function<void()>)> EdicionManager::MostrarAnuncioPropio{"EdicionManager::MostrarAnuncioPropio"};
platform::Hook<void(bool)> EdicionManager::PedirIntersticial{"EdicionManager::PedirIntersticial"};

EdicionManager::EdicionManager(EdicionManagerDef def) : _def(std::move(def)) {
  // ParteColocada starts this one through Invoke with the same string, so the name here and the
  // name there must change together.
  DefineOperation("ExplosionEstrellas", [this] { ExplosionEstrellas(); });
  DefineOperation("SoltarConfetti", [this] { SoltarConfetti(); });
  DefineOperation("cargarMenu", [this] { cargarMenu(); });
  DefineOperation("AfterAdShownAction", [this] { AfterAdShownAction(); });
}

EdicionManager::~EdicionManager() = default;

EdicionManager* EdicionManager::Instance() { return s_instance.Get(); }

void EdicionManager::OnDestroy() {
  // Another instance may have run its Start before this one is destroyed; the test keeps its
  // pointer from being wiped.
  if (s_instance == this) s_instance.Reset();
}

void EdicionManager::Start() {
  s_instance = this;
  KelvoraManager* gm = KelvoraManager::Instance();
  if (!gm) {
    LoadScene("company");
    return;
  }
  _gm = gm;
  _mm = MusicManager::Instance();
  // A witch number from bad saved data is brought into 1..6 before anything is looked up by it.
  _brujaSeleccionada = std::clamp(gm->BrujaSeleccionada(), 1, NUMERO_DE_BRUJAS);
  // The records are keyed by the state she leaves, one below the saved one: a saved 3 looks up 2.
  _estadoBruja = gm->EstadoBruja() - 1;
  const size_t w = static_cast<size_t>(_brujaSeleccionada - 1);
  // Compares the saved state, not _estadoBruja. With a last state of 4, a saved 3 gives Bosque and
  // a saved 4 gives BrujaCompleta.
  gm->GuardarPuntuacion(gm->EstadoBruja() < _def._ultimoEstado[w] ? ResultadoEscena::Regreso::Bosque
                                                              : ResultadoEscena::Regreso::BrujaCompleta);

  if (platform::Animator* bruja = _def.AnimadoresBrujas[w].Get()) {
    const platform::Vector3 W = bruja->transform().position();
    if (platform::ParticleEffect* fx = _def._FxParteColocada.Get()) fx->transform().SetPosition(W);
    // The two bursts stand 4 units to either side of the witch; the second takes the depth of the
    // first, or 0 when there is no first.
    float z1 = 0;
    if (platform::ParticleEffect* fx = _def._FxExplosionEstrellas1.Get()) {
      z1 = fx->transform().position().z;
      fx->transform().SetPosition({W.x - 4, W.y, z1});
    }
    if (platform::ParticleEffect* fx = _def._FxExplosionEstrellas2.Get()) fx->transform().SetPosition({W.x + 4, W.y, z1});
    if (platform::Object* dedo = _def._tContenedorDedo.Get()) dedo->transform().SetPosition(W);
    if (platform::Camera* cam = platform::Camera::Main()) cam->transform().SetPosition({W.x, W.y - _def.OffsetBrujas[w], -10});
    bruja->SetInteger("Estado", _estadoBruja);
    bruja->SetTrigger("IniciarTransformacion");
  } else {
    platform::Log::Warning("EdicionManager: witch " + std::to_string(_brujaSeleccionada) + " has no animator");
  }

  auto it = std::find_if(_def.Transformaciones.begin(), _def.Transformaciones.end(), [&](const Transformacion& t) {
    return t.NumeroBruja == _brujaSeleccionada && t.EstadoBruja == _estadoBruja;
  });
  if (it == _def.Transformaciones.end()) {
    if (_def.Transformaciones.empty()) {
      platform::Log::Error("EdicionManager: no transformations in the scene; back to the menu");
      _terminado = true;
      AfterAdShownAction();
      return;
    }
    // The first record stands in, and its parts are shown: hidden parts could never be
    // picked up and the scene would never end.
    platform::Log::Warning("EdicionManager: no transformation for witch " + std::to_string(_brujaSeleccionada) +
                           " leaving state " + std::to_string(_estadoBruja) + "; the first one is used");
    it = _def.Transformaciones.begin();
  }
  _contenedorTransformacion = *it;
  for (ParteBruja& p : _contenedorTransformacion.Partes)
    if (platform::Object* o = p.Parte.Get()) o->SetActive(true);
  // Without parts nothing would ever arrive in Update, so the ending has to be started from here.
  if (_contenedorTransformacion.Partes.empty()) {
    _terminado = true;
    StartRoutine(C_EndEdition());
    return;
  }
  PonerEnJuego(0);
}

// `indice` must be a valid index into Partes; both callers check that first. The part's present
// position becomes its way back, so this must run before the part is moved. Clearing _colocado
// lets the input steer again.
void EdicionManager::PonerEnJuego(int indice) {
  const ParteBruja& p = _contenedorTransformacion.Partes[static_cast<size_t>(indice)];
  _contenedorParte = p.Parte;
  if (platform::Object* destino = p.Destino.Get()) _destinoFinalParte = destino->transform().position();
  if (platform::Object* parte = p.Parte.Get()) _origenParte = parte->transform().position();
  _destinoParte = _origenParte;
  _arrastrando = false;
  _colocado = false;
}

void EdicionManager::EstablecerDestino(platform::Vector3 destino, bool colocar) {
  // A part on its way to the witch can't be called back or redirected. The lock holds until
  // PonerEnJuego clears it, and after the last part it stays on.
  if (_colocado) return;
  _destinoParte = {destino.x, destino.y, 0};
  _arrastrando = true;
  _colocado = colocar;
}

void EdicionManager::ColocarParte() { EstablecerDestino(_destinoFinalParte, true); }

void EdicionManager::RetornoParte() { EstablecerDestino(_origenParte, false); }

void EdicionManager::Update() {
  if (!_arrastrando) return;
  platform::Object* parte = _contenedorParte.Get();
  if (!parte) {
    _arrastrando = false;
    return;
  }
  platform::Transform& t = parte->transform();
  // At 20 units per second a frame of 0.02 s moves the part 0.4 units. The last step is cut short
  // to land on the goal itself, which the exact comparison below depends on.
  const platform::Vector3 p = platform::Vector3::MoveTowards(t.position(), _destinoParte, velocidadParte * platform::Time::DeltaTime());
  t.SetPosition(p);
  if (p != _destinoParte) return;
  // No PonerEnJuego follows the last part, so without this line ParteColocada would run again on
  // the next frame.
  _arrastrando = false;
  if (_colocado) ParteColocada();
}

void EdicionManager::ParteColocada() {
  if (platform::Object* parte = _contenedorParte.Get()) parte->SetActive(false);
  if (MusicManager* mm = _mm.Get()) mm->DisparaSonido("Fanfarria");
  if (platform::ParticleEffect* fx = _def._FxParteColocada.Get()) fx->Play();
  Invoke("ExplosionEstrellas", 1.5f);
  if (platform::Animator* bruja = _def.AnimadoresBrujas[static_cast<size_t>(_brujaSeleccionada - 1)].Get()) bruja->SetTrigger("Paso");
  // With three parts, counts 1 and 2 bring in the next part and 3 begins the ending.
  ++_paso;
  if (_paso < static_cast<int>(_contenedorTransformacion.Partes.size())) {
    PonerEnJuego(_paso);
    return;
  }
  _terminado = true;
  StartRoutine(C_EndEdition());
}

platform::Routine EdicionManager::C_EndEdition() {
  if (platform::SpriteRenderer* dedo = _def._dedosprite.Get()) dedo->SetEnabled(false);
  // Witch 1 leaving state 1 goes straight to the celebration, with no ad step.
  if (_brujaSeleccionada == 1 && _estadoBruja == 1) {
    AfterAdShownAction();
    co_return;
  }
  if (AnuncioPropioPendiente() && MostrarAnuncioPropio) {
    // The callback may come after the scene has gone, so it holds a Ref and checks it instead of
    // capturing `this`.
    platform::Ref<EdicionManager> self(this);
    MostrarAnuncioPropio([self] {
      if (EdicionManager* em = self.Get()) em->AfterAdShownAction();
    });
    co_return;
  }
  if (PedirIntersticial) PedirIntersticial(true);
  else platform::Log::Info("EdicionManager: no ads layer connected; no interstitial asked for");
  // Waits one frame only, not for the interstitial to close.
  co_await platform::NextFrame{};
  AfterAdShownAction();
}

void EdicionManager::AfterAdShownAction() {
  // An ad that reports its closing twice still ends the scene once.
  if (_despuesDelAnuncio) return;
  _despuesDelAnuncio = true;
  if (platform::Animator* carcel = _def.AnimadoresCarcel[static_cast<size_t>(_brujaSeleccionada - 1)].Get())
    carcel->SetTrigger("Celebrar");
  // The closing animation calls cargarMenu at its end; with no animator to play it, the menu is
  // loaded directly.
  if (platform::Animator* flujo = _def._animFlujo.Get()) flujo->SetTrigger("End");
  else cargarMenu();
}

void EdicionManager::ExplosionEstrellas() {
  if (platform::ParticleEffect* fx = _def._FxExplosionEstrellas1.Get()) fx->Play();
  if (platform::ParticleEffect* fx = _def._FxExplosionEstrellas2.Get()) fx->Play();
}

void EdicionManager::SoltarConfetti() {
  if (platform::ParticleEffect* fx = _def._FxConfettiBruja.Get()) fx->Play();
}

void EdicionManager::cargarMenu() {
  // Drops a burst of stars still waiting out its 1.5 seconds.
  CancelInvoke();
  LoadScene("Menu");
}

}  // namespace kelvora
