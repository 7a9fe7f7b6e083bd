// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One balloon of the shower after a level: touched, it pops once (burst, "Globo", then its
// remains fall); a star balloon also plays "Acierto" and adds a star to the level at once.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace kelvora::platform {
class Animator;
class ParticleEffect;
class Rigidbody;
}  // namespace kelvora::platform

namespace kelvora {

class LevelManager;
class MusicManager;

class GloboScript : public platform::Component {
public:
  bool EstrellaActivada = false;
  /// The object of its burst effect (set by the template).
  platform::Ref<platform::Object> FX_Globo;
  /// The star shown inside a star balloon, so a child sees which balloons hold one (optional).
  platform::Ref<platform::Object> Estrella;

  /// Makes it a star balloon that reports to `levelManager` (may be null: it then pops silently).
  void ActivarEstrella(LevelManager* levelManager);
  bool explotado() const { return _explotado; }
  /// What a touch does; public so the scene's own touch dispatch and tests reach it alike.
  void Explotar();
  bool ReactsToTouch() const override { return !_explotado; }

protected:
  void Awake() override;
  void OnTouched() override;

private:
  platform::Ref<platform::Animator> _animator;
  platform::Ref<MusicManager> _mm;
  platform::Ref<LevelManager> _lm;
  bool _explotado = false;
  platform::Ref<platform::ParticleEffect> _psGlobo;
  platform::Ref<platform::Rigidbody> _rgGlobo;
};

}  // namespace kelvora
