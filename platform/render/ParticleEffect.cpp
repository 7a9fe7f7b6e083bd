// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/render/PictureLibrary.h"
#include "platform/render/RenderContext.h"
#include "platform/scene/Object.h"
#include "platform/scene/Random.h"
#include "platform/scene/Time.h"

namespace kelvora::platform {
namespace {

// Simulates particles on the CPU and draws them as one batch of textured quads. Update passes the
// frame time to Simulate, which moves and removes living particles first and then emits new ones,
// so a newborn is first drawn at its starting point. playing_ outlasts emitting_ when a
// non-looping play runs out, until the last particle dies. Draw falls back to this shared dot,
// built on first use, when no picture is set.
const PicturePtr& Dot() {
  static PicturePtr dot = Picture::FromSvg(
      "particle-dot",
      "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64' viewBox='0 0 64 64'>"
      "<defs><radialGradient id='g'><stop offset='0' stop-color='#fff' stop-opacity='1'/>"
      "<stop offset='0.6' stop-color='#fff' stop-opacity='0.8'/>"
      "<stop offset='1' stop-color='#fff' stop-opacity='0'/></radialGradient></defs>"
      "<circle cx='32' cy='32' r='32' fill='url(#g)'/></svg>");
  return dot;
}

}  // namespace

void ParticleEffect::SetPicture(std::string_view name) { picture_ = PictureLibrary::Find(name); }

void ParticleEffect::Awake() {
  if (settings.playOnAwake) PlaySelf();
}

void ParticleEffect::Update() { Simulate(Time::DeltaTime()); }

// Particles from an earlier play stay alive and still count towards maxParticles, so a quick
// replay may get only part of its burst.
void ParticleEffect::PlaySelf() {
  playing_ = emitting_ = true;
  elapsed_ = 0;
  pending_ = 0;
  Emit(settings.burstCount);
}

// Particles left alive keep moving, because Simulate advances them whether or not the effect is
// playing.
void ParticleEffect::StopSelf(bool clear) {
  playing_ = emitting_ = false;
  if (clear) particles_.clear();
}

void ParticleEffect::Play(bool withChildren) {
  if (!withChildren) {
    PlaySelf();
    return;
  }
  for (ParticleEffect* e : gameObject().GetComponentsInChildren<ParticleEffect>(true)) e->PlaySelf();
}

void ParticleEffect::Stop(bool withChildren, bool clear) {
  if (!withChildren) {
    StopSelf(clear);
    return;
  }
  for (ParticleEffect* e : gameObject().GetComponentsInChildren<ParticleEffect>(true)) e->StopSelf(clear);
}

void ParticleEffect::Emit(int count) {
  if (count <= 0) return;
  Vector2 origin = transform().position().xy();
  float turn = transform().rotation();
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < settings.maxParticles; ++i) {
    // Half the cone lies on each side of the direction: direction 90 with spread 60 gives angles
    // from 60 to 120 degrees.
    float half = std::clamp(settings.spread, 0.f, 360.f) * 0.5f;
    float angle = (settings.direction + turn + Random::Range(-half, half)) * Mathf::Deg2Rad;
    Particle p;
    p.position = origin;
    if (settings.radius > 0) {
      float a = Random::Range(0.f, 2.f * Mathf::Pi);
      // The square root spreads particles evenly over the disc's area; without it they would crowd
      // the centre. A random value of 0.25 lands at half the radius, which encloses a quarter of
      // the area.
      float r = settings.radius * std::sqrt(Random::Value());
      p.position += Vector2{std::cos(a), std::sin(a)} * r;
    }
    p.velocity = Vector2{std::cos(angle), std::sin(angle)} * settings.startSpeed;
    // The minimum keeps Draw from dividing by zero when it works out age / lifetime.
    p.lifetime = std::max(0.01f, settings.lifetime);
    particles_.push_back(p);
  }
}

void ParticleEffect::Simulate(float dt) {
  if (dt < 0) return;
  for (Particle& p : particles_) {
    p.age += dt;
    // Velocity changes before position, so this frame's gravity already affects this frame's move.
    p.velocity.y -= settings.gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!emitting_) {
    if (playing_ && particles_.empty()) playing_ = false;
    return;
  }
  float duration = std::max(0.01f, settings.duration);
  float left = dt;
  // Splits the frame at duration ends. With duration 1, elapsed_ 0.9 and dt 0.3, a looping effect
  // emits for 0.1 s, restarts with a burst, then emits for the other 0.2 s; a non-looping one
  // drops the rest.
  while (left > 0 && emitting_) {
    float step = std::min(left, duration - elapsed_);
    pending_ += settings.emissionRate * step;
    // Only whole particles are emitted and the fraction carries over: at 10 per second and 0.016 s
    // frames, pending_ grows by 0.16 and the seventh frame emits one, leaving 0.12.
    int n = static_cast<int>(pending_);
    pending_ -= n;
    Emit(n);
    elapsed_ += step;
    left -= step;
    if (elapsed_ >= duration - 1e-5f) {  // sums of frame times fall just short
      if (settings.loop) {
        elapsed_ = 0;
        Emit(settings.burstCount);
      } else {
        emitting_ = false;
      }
    }
  }
  if (!emitting_ && particles_.empty()) playing_ = false;
}

Rect ParticleEffect::worldBounds() const {
  Vector2 o = transform().position().xy();
  // Starts from the object's position, so the bounds include it even with no particles alive.
  Rect r{o, o};
  float s = std::max(settings.startSize, settings.endSize) * 0.5f;
  for (const Particle& p : particles_) {
    r = r.Encapsulate(p.position - Vector2{s, s});
    r = r.Encapsulate(p.position + Vector2{s, s});
  }
  return r;
}

void ParticleEffect::Draw(RenderContext& ctx) {
  if (particles_.empty()) return;
  const PicturePtr& pic = picture_ ? picture_ : Dot();
  TexturePtr tex;
  float endSize = settings.endSize < 0 ? settings.startSize : settings.endSize;
  if (ctx.showsPictures()) {
    if (!pic) return;
    // One raster, made for the larger of the two sizes, serves every particle in the batch.
    // Without a texture yet, nothing is drawn this frame.
    tex = pic->Raster(std::max(settings.startSize, endSize) * ctx.pixelsPerUnit());
    if (!tex) return;
  }
  float aspect = pic ? pic->pixelSize().x / std::max(1.f, pic->pixelSize().y) : 1.f;
  vertices_.clear();
  indices_.clear();
  for (const Particle& p : particles_) {
    // Stays below 1, since Simulate removes particles once their age reaches their lifetime.
    float t = p.age / p.lifetime;
    float size = Mathf::LerpUnclamped(settings.startSize, endSize, t);
    Color c = Color::Lerp(settings.startColor, settings.endColor, t);
    Vector2 centre = ctx.WorldToPixel({p.position.x, p.position.y, 0});
    float h = size * ctx.pixelsPerUnit() * 0.5f, w = h * aspect;
    int base = static_cast<int>(vertices_.size());
    vertices_.push_back({centre.x - w, centre.y - h, c, 0, 0});
    vertices_.push_back({centre.x + w, centre.y - h, c, 1, 0});
    vertices_.push_back({centre.x + w, centre.y + h, c, 1, 1});
    vertices_.push_back({centre.x - w, centre.y + h, c, 0, 1});
    // Two triangles share the quad's diagonal; the second particle, with base 4, adds 4, 5, 6 and
    // 4, 6, 7.
    for (int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + k);
  }
  ctx.DrawTriangles(tex, BlendMode::Alpha, vertices_, indices_);
}

}  // namespace kelvora::platform
