// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The witch-building scene ("Edicion"): after a witch's change of state in the forest, the child
// drags her new parts onto her one after the other. The part in play flies towards a point set
// by the input (the finger, its place on the witch, or back where it started); when it arrives
// at its place it disappears into the witch's animation with a fanfare and sparks, and the next
// part comes into play. After the last one: an ad step, the cage's celebration and the closing
// animation, which calls SoltarConfetti and, at its end, cargarMenu.
//
// When the scene starts it writes the forest's handover value into the game manager: −2 while
// the witch has states ahead, −3 once she has reached her last one.
#include <array>
#include <functional>

#include "platform/anim/Animator.h"
#include "platform/base/Hook.h"
#include "platform/math/Vector2.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "zone/EdicionTransformacion.h"

namespace kelvora {

class KelvoraManager;
class MusicManager;

/// What the witch-building scene's builder gives the manager: filled once, handed over when it
/// is added.
struct EdicionManagerDef {
  static constexpr int NUMERO_DE_BRUJAS = 6;
  std::vector<Transformacion> Transformaciones;
  std::array<platform::Ref<platform::Animator>, NUMERO_DE_BRUJAS> AnimadoresBrujas;
  /// How far below each witch the camera sits.
  std::array<float, NUMERO_DE_BRUJAS> OffsetBrujas{};
  /// Each witch's cage; an entry may be empty.
  std::array<platform::Ref<platform::Animator>, NUMERO_DE_BRUJAS> AnimadoresCarcel;
  platform::Ref<platform::Animator> _animFlujo;
  platform::Ref<platform::ParticleEffect> _FxParteColocada, _FxExplosionEstrellas1, _FxExplosionEstrellas2, _FxConfettiBruja;
  /// Each witch's last state.
  std::array<int, NUMERO_DE_BRUJAS> _ultimoEstado{4, 5, 6, 5, 5, 5};
  platform::Ref<platform::Object> _tContenedorDedo;
  platform::Ref<platform::SpriteRenderer> _dedosprite;
};

class EdicionManager : public platform::Component {
public:
  // The ad step at the end. The ads layer sits above this one, so it reaches this scene through
  // these hooks; unconnected, the step is skipped.
  /// Hook: an in-house ad is due now.
  static platform::Hook<bool()> AnuncioPropioPendiente;
  /// Hook: shows the in-house ad and calls back once it is closed.
  static platform::Hook<void(std::function<void()> alCerrar)> MostrarAnuncioPropio;
  /// Hook: asks the ad network for an interstitial (shown as soon as it is ready when true).
  static platform::Hook<void(bool showAdImmediately)> PedirIntersticial;

  explicit EdicionManager(EdicionManagerDef def = {});
  ~EdicionManager() override;

  /// The instance while its scene runs, or nullptr.
  static EdicionManager* Instance();

  static constexpr int NUMERO_DE_BRUJAS = EdicionManagerDef::NUMERO_DE_BRUJAS;

  // ---- What the scene gave, and the state others read ----
  const EdicionManagerDef& def() const { return _def; }
  /// The witch being built, and the state she is leaving.
  int BrujaSeleccionada() const { return _brujaSeleccionada; }
  int EstadoBruja() const { return _estadoBruja; }
  /// The record of her parts for this step, the part in play and where it goes.
  const Transformacion& contenedorTransformacion() const { return _contenedorTransformacion; }
  int paso() const { return _paso; }
  platform::Object* contenedorParte() const { return _contenedorParte.Get(); }
  platform::Vector3 origenParte() const { return _origenParte; }
  platform::Vector3 destinoFinalParte() const { return _destinoFinalParte; }
  /// The part is moving, and whether towards its place on the witch.
  bool arrastrando() const { return _arrastrando; }
  bool colocado() const { return _colocado; }

  // ---- Operations ----
  /// Sends the part in play to its place on the witch. Each of these three does nothing once
  /// the part has been sent to its place.
  void ColocarParte();
  /// Sends it back where it started.
  void RetornoParte();
  /// Sends it towards `destino` (z taken as 0); `colocar` marks it as going to its place.
  void EstablecerDestino(platform::Vector3 destino, bool colocar);
  void ExplosionEstrellas();
  void SoltarConfetti();
  void cargarMenu();
  void AfterAdShownAction();

  /// Every part has been placed (the end has begun).
  bool terminado() const { return _terminado; }

protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

private:
  // ---- Fields, in declaration order ----
  EdicionManagerDef _def;
  /// Units per second.
  float velocidadParte = 20;
  platform::Ref<platform::Object> _contenedorParte;
  platform::Vector3 _origenParte, _destinoFinalParte, _destinoParte;
  bool _arrastrando = false;
  bool _colocado = false;
  int _brujaSeleccionada = 1;
  int _estadoBruja = 1;
  int _paso = 0;
  Transformacion _contenedorTransformacion;
  platform::Ref<KelvoraManager> _gm;
  platform::Ref<MusicManager> _mm;

  void PonerEnJuego(int indice);
  void ParteColocada();
  platform::Routine C_EndEdition();

  bool _terminado = false;
  bool _despuesDelAnuncio = false;
};

}  // namespace kelvora
