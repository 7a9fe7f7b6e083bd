// SPDX-License-Identifier: GPL-3.0-or-later
#include "uianim/ShakeObject.h"

#include "platform/scene/Object.h"
#include "platform/scene/Random.h"
#include "platform/scene/Time.h"

namespace kelvora {
namespace {

platform::Vector2 InsideUnitCircle() {
  for (;;) {
    platform::Vector2 p{platform::Random::Range(-1.f, 1.f), platform::Random::Range(-1.f, 1.f)};
    if (p.SquaredLength() <= 1.f) return p;
  }
}

}  // namespace

void ShakeObject::Shake() {
  // A shake over a running one starts from where the first began, so the object cannot drift.
  if (_shake) CancelShake();
  initialPosition = transform().localPosition();
  _shake = StartRoutine(C_Shake());
}

void ShakeObject::CancelShake() {
  if (!_shake) return;
  StopRoutine(_shake);
  _shake = {};
  transform().SetLocalPosition(initialPosition);
}

void ShakeObject::OnDisable() {
  // Switched off mid-shake (the engine stops the routine): it comes back where it started.
  if (_shake) transform().SetLocalPosition(initialPosition);
  _shake = {};
}

platform::Routine ShakeObject::C_Shake() {
  float left = shakeTime;
  while (left > 0) {
    const platform::Vector2 r = InsideUnitCircle() * shakeAmount;
    transform().SetLocalPosition({initialPosition.x + r.x, initialPosition.y + r.y, initialPosition.z});
    left -= platform::Time::DeltaTime();
    co_await platform::NextFrame{};
  }
  transform().SetLocalPosition(initialPosition);
  _shake = {};
}

}  // namespace kelvora
