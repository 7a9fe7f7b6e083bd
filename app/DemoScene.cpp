// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DemoScene.h"

#include <cmath>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/math/Mathf.h"
#include "platform/physics/CircleCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Palette.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"

namespace kelvora {
namespace {
using namespace platform;

// A short rising chime, made once: the demo needs no sound files.
std::shared_ptr<const AudioClip> Chime() {
  static std::shared_ptr<const AudioClip> clip = [] {
    const int rate = AudioClip::kSampleRate, frames = rate / 4;
    std::vector<std::int16_t> stereo(static_cast<size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i) {
      float t = static_cast<float>(i) / rate;
      // t stays below 0.25, so f climbs from 660 towards 1100. Because f also multiplies t in the
      // sine, the pitch heard climbs twice as far, from 660 to about 1540 Hz.
      float f = 660.f + 440.f * t * 4.f;
      float env = std::exp(-t * 12.f);
      // The envelope starts at 1 and falls to about 0.05, so the value stays within 12000 and the
      // 16-bit cast cannot overflow.
      auto v = static_cast<std::int16_t>(12000.f * env * std::sin(2 * Mathf::Pi * f * t));
      stereo[static_cast<size_t>(i) * 2] = stereo[static_cast<size_t>(i) * 2 + 1] = v;
    }
    return AudioClip::FromSamples("demo-chime", std::move(stereo));
  }();
  return clip;
}

/// Bobs up and down with a routine, and changes colour when touched (with a chime).
class DemoShape : public Component {
public:
  int colorIndex = 0;
  bool ReactsToTouch() const override { return true; }

protected:
  void Start() override {
    sprite_ = gameObject().GetComponent<SpriteRenderer>();
    audio_ = gameObject().GetComponent<AudioSource>();
    // The resting place must be stored before the routine starts, since each bob is measured from
    // it.
    base_ = transform().localPosition();
    StartRoutine(Bob());
  }
  void OnTouched() override {
    colorIndex = (colorIndex + 1) % 8;
    if (sprite_) sprite_->SetColor(Palette::Game(colorIndex));
    if (audio_) audio_->PlayOneShot(Chime(), 1.f);
    transform().SetLocalScale({1.2f, 1.2f, 1});
    // The name must match the operation defined in Awake. Both scales are absolute, so quick
    // repeated touches do not make the shape grow.
    Invoke("_volverTamano", 0.15f);
  }
  void Awake() override {
    DefineOperation("_volverTamano", [this] { transform().SetLocalScale({1, 1, 1}); });
  }

private:
  Routine Bob() {
    for (;;) {
      float t = static_cast<float>(Time::TimeSinceLevelLoad());
      // Measured from the resting place, not the current position, so errors do not build up.
      // base_.x shifts the phase: shapes 3 units apart bob 3 radians out of step.
      transform().SetLocalPosition(base_ + Vector3{0, 0.25f * std::sin(t * 2.f + base_.x), 0});
      // Hands control back until the next frame; without it the endless loop would never let go.
      co_await NextFrame();
    }
  }
  SpriteRenderer* sprite_ = nullptr;
  AudioSource* audio_ = nullptr;
  Vector3 base_;
};

void BuildDemo(Scene& scene) {
  auto& cam = scene.CreateObject("Main Camera");
  cam.transform().SetLocalPosition({0, 0, -10});
  cam.AddComponent<Camera>().SetBackgroundColor(Palette::Sky(1));

  auto& title = scene.CreateObject("Titulo");
  title.transform().SetLocalPosition({0, 3.4f, 0});
  auto& text = title.AddComponent<TextMesh>();
  text.SetText("Kelvora");
  text.SetSize(1.4f);
  text.SetColor(Palette::TextDark);
  text.SetAnchor(TextAnchor::MiddleCenter);
  text.SetSortingLayerName("HUD");

  const char* shapes[] = {"formas/circulo", "formas/cuadrado", "formas/triangulo", "formas/rombo",
                          "formas/pentagono"};
  for (int i = 0; i < 5; ++i) {
    auto& o = scene.CreateObject(std::string("Forma") + std::to_string(i));
    o.transform().SetLocalPosition({-6.f + 3.f * static_cast<float>(i), -0.3f, 0});
    auto& sprite = o.AddComponent<SpriteRenderer>();
    sprite.SetPicture(shapes[i]);
    sprite.SetColor(Palette::Game(i));
    sprite.SetSortingLayerName("Game");
    o.AddComponent<CircleCollider>().SetRadius(1.f);
    o.AddComponent<AudioSource>();
    o.AddComponent<DemoShape>().colorIndex = i;
  }

  auto& hint = scene.CreateObject("Pista");
  hint.transform().SetLocalPosition({0, -3.6f, 0});
  auto& hintText = hint.AddComponent<TextMesh>();
  hintText.SetText("Toca las formas");
  hintText.SetSize(0.6f);
  hintText.SetColor(Palette::TextDark);
  hintText.SetAnchor(TextAnchor::MiddleCenter);
  hintText.SetSortingLayerName("HUD");
}

}  // namespace

void RegisterDemoScene(platform::Engine& engine) { engine.RegisterScene("Demo", BuildDemo); }

}  // namespace kelvora
