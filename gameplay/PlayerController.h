// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The hero: stays at its x while the world scrolls and answers the finger in height, each of the
// four characters in its own way; carries the power-up states (giant, tiny, magnet, bomb) and the
// paralysis after a hit.
#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"
#include "platform/scene/EngineClasses.h"
#include "platform/scene/Ref.h"

namespace kelvora {

class LevelManager;
class MusicManager;

class PlayerController : public platform::Component {
public:
  PlayerController();

  // ---- Fields, in declaration order ----
  bool Blocked = true;
  bool Iniciado = false;
  bool Gigante = false;
  bool Iman = false;
  /// Piece layers the magnet looks at: correct pieces (16) and stars (11, shared with wrong
  /// pieces and power-ups, which it leaves alone).
  int MascaraIman = (1 << 11) | (1 << 16);
  /// Piece layers the bomb bursts: wrong and correct pieces, stars and power-ups.
  int MascaraBomba = (1 << 11) | (1 << 16);
  float Gravity = 20;
  float Aceleracion = 25;
  float Frenado = 50;
  float VelocidadMaxima = 2;
  float VelocidadAngular = 10;
  float OffsetControl = 0.5f;
  float MaxHeight = 3;
  float DiferenciaPosicionVerticalGigante = 0.5f;
  float DiferenciaPosicionVerticalDiminuto = -0.3f;
  /// Which character this hero object is, 0..3.
  int Personaje = 0;

  // ---- Operations ----
  /// One step of motion: `push` with the finger's world point, or released.
  void PushUp(bool push, platform::Vector3 target = {});
  void SerGigante(bool minijuego);
  void SerDiminuto(bool minijuego);
  void SerNormal();
  void SerIman();
  void QuitarIman();
  void Bomba(bool minijuego);
  void SetParalizado(bool paralizado);
  void StopFX();

  bool paralizado() const { return _bParalizado; }
  float velocidadVertical() const { return _currentVertSpeed; }
  float suelo() const { return _groundedVertPosition; }
  float escalaActual() const { return _escalaActual; }
  bool juegoFinalizado() const { return juegoFinalizado_; }

protected:
  void Awake() override;
  void Update() override;

private:
  bool Pausado() const;
  void IniciarCambio(float escala, platform::Vector3 sombra, float suelo);
  void Trail(bool on);
  void Polvo(bool on);

  bool _bParalizado = false;
  float _currentAngle = 0;
  float _currentVertSpeed = 0;
  float _currentHorizSpeed = 0;
  float _groundedVertPosition = 0;
  float _distDeacc = 1;
  platform::Ref<platform::Animator> _animator;
  platform::Ref<platform::Object> _tSombra;
  platform::Ref<platform::SpriteRenderer> _srSombra;
  platform::Ref<LevelManager> _levelManager;
  platform::Ref<platform::ParticleEffect> _fxPolvo;
  platform::Ref<platform::ParticleEffect> _fxVuelo;
  float _giantGroundedVertPosition = 0;
  float _normalGroundedVertPosition = 0;
  platform::Vector3 _escalaSombraNormal = platform::Vector3::One();
  platform::Vector3 _escalaSombraActual = platform::Vector3::One();
  platform::Vector3 _normalScale = platform::Vector3::One();
  float _escalaActual = 1;
  float _offsetControlNormal = 0.5f;
  float _maxHeightNormal = 3;
  float _diminutoGroundedVertPosition = 0;
  bool _transformando = false;
  float _progreso = 0;
  float _groundedVPInicial = 0, _groundedVPFinal = 0;
  platform::Vector3 _escalaSombraInicial, _escalaSombraFinal;
  float _escalaInicial = 1, _escalaFinal = 1;
  platform::Ref<MusicManager> _mm;
  float _ultimaAltura = 0;
  bool juegoFinalizado_ = false;
};

}  // namespace kelvora
