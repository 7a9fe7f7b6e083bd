// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A simple particle effect: particles leave the object's position at a rate and/or in a burst,
// fly at a start speed within a spread of directions, fall with gravity, and change size and
// colour over their life. Particles live in world space. Play and Stop reach child effects too.
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/render/DisplayBackend.h"
#include "platform/render/Drawable.h"
#include "platform/render/Picture.h"

namespace kelvora::platform {

class ParticleEffect : public Drawable {
public:
  struct Settings {
    float duration = 1.f;      // seconds of emission per play
    bool loop = false;         // emit again after each duration
    bool playOnAwake = false;  // start playing when the object wakes
    float emissionRate = 10.f; // particles per second while emitting
    int burstCount = 0;        // particles emitted at once at the start of each duration
    float lifetime = 1.f;      // seconds
    float startSpeed = 2.f;    // world units per second
    float direction = 90.f;    // degrees, 0 = +x, 90 = up; turns with the object
    float spread = 360.f;      // degrees, the full width of the cone of directions
    float radius = 0.f;        // particles start anywhere within this distance (world units)
    float startSize = 0.2f;    // world units
    float endSize = -1.f;      // world units at the end of life; below 0: the start size
    Color startColor = Color::White();
    Color endColor = Color(1, 1, 1, 0);  // colour over life runs from startColor to endColor
    float gravity = 0.f;       // world units per second squared, downwards
    int maxParticles = 200;
  };

  Settings settings;

  const PicturePtr& picture() const { return picture_; }
  /// The picture of each particle; none draws soft round dots.
  void SetPicture(PicturePtr p) { picture_ = std::move(p); }
  void SetPicture(std::string_view resourceName);

  /// Starts emitting from the beginning of a duration (this effect and, by default, its children).
  void Play(bool withChildren = true);
  /// Stops emitting; living particles finish their life unless `clear`.
  void Stop(bool withChildren = true, bool clear = false);
  /// Playing from Play until Stop, or until a non-looping play has emitted and every particle died.
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  /// Advances the effect by `dt` seconds (called every frame with the frame time).
  void Simulate(float dt);

  Rect worldBounds() const override;

protected:
  void Awake() override;
  void Update() override;
  void Draw(RenderContext& context) override;

private:
  struct Particle {
    Vector2 position, velocity;
    float age = 0, lifetime = 1;
  };
  void Emit(int count);
  void PlaySelf();
  void StopSelf(bool clear);

  PicturePtr picture_;
  std::vector<Particle> particles_;
  bool playing_ = false, emitting_ = false;
  float elapsed_ = 0, pending_ = 0;
  std::vector<DisplayVertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace kelvora::platform
