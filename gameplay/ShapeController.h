// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One catchable piece of a group: a shape, number or animal picture, a star or a power-up. It
// waits hidden until the wake zone shows its group, bobs and sways on the scene's clock, and when
// the hero touches it flies to the HUD, shrinks away or tumbles off; it is hidden again, never
// destroyed.
#include "core/Formas.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace kelvora::platform {
class BoxCollider;
class Collider;
class SpriteRenderer;
class Transform;
}  // namespace kelvora::platform

namespace kelvora {

class FXPool;
class GroupController;
class LevelManager;

class ShapeController : public platform::Component {
public:
  /// The shapes by index (core/Formas.h), under the name the pieces are known by.
  using Formas = kelvora::Formas;

  ShapeController();

  // ---- Fields, in declaration order ----
  int MiForma = 0;
  int MiColor = 0;
  bool FormaMovil = false;
  bool CentradoV = false;
  float AmplitudV = 1;
  float FrecuenciaV = 1;
  float DesfaseV = 0;
  bool CentradoH = false;
  float AmplitudH = 0;
  float FrecuenciaH = 0;
  float DesfaseH = 0;

  // ---- Operations ----
  void SetForma(int forma, int color, bool buena, bool movimiento, bool estrella, bool animal);
  void SetPowerUP(int powerUp);
  void AplicarEscala(float escala);
  void SetGrupo(GroupController* gc);
  /// Pulled by the magnet of `jugador` (once).
  void SetIman(platform::Transform* jugador);
  void Activar();
  void ActivarCollider();
  /// Bursts (the hero's bomb): the burst effect plays here and the piece hides.
  void Estallar();
  void _desactivar();

  // ---- State, for the group, the hero and tests ----
  bool visible() const { return _visible; }
  bool buena() const { return _buena; }
  bool estrella() const { return _estrella; }
  bool powerUP() const { return _powerUP; }
  /// What the magnet may pull: a correct piece or a star, never a wrong piece or a power-up.
  bool Ayuda() const { return (_buena || _estrella) && !_powerUP; }
  bool volando() const { return _volar; }
  bool cayendo() const { return _caer; }
  bool atraida() const { return _atraida; }
  float escalaInicial() const { return _escalaInicial; }
  bool colliderActivo() const;
  platform::SpriteRenderer* picture() const { return _spriteRenderer.Get(); }

protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter(platform::Collider& other) override;

private:
  void Tocada();
  void SetCollider(bool on);

  platform::Vector3 _posInicial;
  bool _atraida = false;
  platform::Ref<platform::Object> _tPlayer;
  float _escalaInicial = 0.3f;
  platform::Ref<platform::SpriteRenderer> _spriteRenderer;
  platform::Ref<GroupController> _groupController;
  platform::Ref<LevelManager> _levelManager;
  bool _efecto = false;
  bool _caer = false;
  float _velX = 0.2f, _velY = 0.2f;
  float _velA = 180;
  bool _volar = false;
  float _velVuelo = 12;
  platform::Vector3 _posDestino;
  platform::Ref<platform::Object> _tDestino;
  bool _estrella = false;
  bool _visible = false;
  float _progresoEfecto = 0;
  float _velocidadEfecto = 4;
  platform::Ref<FXPool> _fxPool;
  platform::Ref<FXPool> _fxPoolExplosion;
  bool _buena = false;
  bool _powerUP = false;

  platform::Ref<platform::BoxCollider> _collider;
  bool _iniciada = false;
};

}  // namespace kelvora
