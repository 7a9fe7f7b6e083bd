// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/ParentalControlButton.h"

#include "online/ParentalControlManager.h"
#include "platform/base/Log.h"
#include "platform/scene/Transform.h"
#include "platform/scene/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace kelvora {

// Turns a click on a keypad key into a digit for the gate. The constructor names the operation,
// Awake ties it to the object's button and makes the key darken under a finger, and Pulsar passes
// the digit on once it has checked the gate and the other keys. Those are found through the
// parent, so the keys of one keypad must be direct children of the same object.
ParentalControlButton::ParentalControlButton() {
  DefineOperation("Pulsar", [this] { Pulsar(); });
}

void ParentalControlButton::Awake() {
  auto* button = gameObject().GetComponent<platform::Button>();
  if (!button) return;
  button->AddOperation(*this, "Pulsar");
  // The key darkens while a finger holds it.
  platform::Ref<platform::Image> face(gameObject().GetComponent<platform::Image>());
  // The listeners hold a Ref and test it, since the key may have no image or have lost it by then.
  button->AddPointerDownListener([face](const platform::PointerEvent&) {
    if (face) face->SetColor(platform::Color(0.75f, 0.75f, 0.8f, 1));
  });
  button->AddPointerUpListener([face](const platform::PointerEvent&) {
    if (face) face->SetColor(platform::Color::White());
  });
}

void ParentalControlButton::OnDisable() {
  // Hidden while held: the finger's release never reaches it, so it lets go here.
  if (auto* face = gameObject().GetComponent<platform::Image>()) face->SetColor(platform::Color::White());
}

bool ParentalControlButton::OtherKeyHeld() const {
  platform::Transform* keypad = transform().parent();
  if (!keypad) return false;
  for (platform::Transform* child : keypad->children()) {
    platform::Object& key = child->gameObject();
    if (&key == &gameObject() || !key.GetComponent<ParentalControlButton>()) continue;
    if (auto* button = key.GetComponent<platform::Button>(); button && button->isPressed()) return true;
  }
  return false;
}

void ParentalControlButton::Pulsar() {
  if (!parentalControl) {
    platform::Log::Warning("ParentalControlButton: key " + std::to_string(number) + " has no gate");
    return;
  }
  if (!ParentalControlManager::Visible) return;  // fading out: the code is over
  // With 4 and 5 held, letting go of 4 finds 5 pressed and counts nothing; a click from 5
  // afterwards finds no other key held and counts.
  if (OtherKeyHeld()) {
    platform::Log::Info("ParentalControl: a key pressed while another one is held does not count");
    return;
  }
  parentalControl->PressedNumber(number);
}

}  // namespace kelvora
