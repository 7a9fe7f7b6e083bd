// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/InputField.h"

#include <utf8proc.h>

#include <cctype>
#include <cmath>
#include <cstring>

#include "platform/input/Clipboard.h"
#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"
#include "platform/scene/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace kelvora::platform {
namespace {

// Runs a text field that is edited only at its end. Text set by code, typed or pasted passes
// through the same filter, and one focus flag decides whether Update reads the keyboard. Gaining
// focus asks for text input and records the time the caret blink is counted from; losing it goes
// through EndEdit, which clears the flag before any listener runs. Refresh pushes text, caret and
// placeholder state into the attached pieces, after each change and again in every LateUpdate.
constexpr double kBlinkPeriod = 1.06;  // seconds, on for the first half

// Hands fn each decoded code point with its original bytes, so a caller can test the number and
// copy the bytes unchanged. Malformed bytes never reach fn, so Filter drops them and
// CountCodePoints leaves them out.
template <class Fn>
void ForEachCodePoint(const std::string& s, Fn&& fn) {
  const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(s.data());
  utf8proc_ssize_t left = static_cast<utf8proc_ssize_t>(s.size());
  while (left > 0) {
    utf8proc_int32_t cp = -1;
    utf8proc_ssize_t n = utf8proc_iterate(p, left, &cp);
    if (n <= 0) {  // not UTF-8: skip the byte
      ++p;
      --left;
      continue;
    }
    fn(cp, std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(n)));
    p += n;
    left -= n;
  }
}

int CountCodePoints(const std::string& s) {
  int n = 0;
  ForEachCodePoint(s, [&](utf8proc_int32_t, const std::string&) { ++n; });
  return n;
}

bool EmailChar(utf8proc_int32_t c) {
  // Internationalised addresses carry UTF-8 in both parts: any letter, mark, digit or symbol
  // outside ASCII; spaces, controls and invisible format characters never belong in one.
  if (c >= 0x80) {
    switch (utf8proc_category(c)) {
      case UTF8PROC_CATEGORY_ZS: case UTF8PROC_CATEGORY_ZL: case UTF8PROC_CATEGORY_ZP:
      case UTF8PROC_CATEGORY_CC: case UTF8PROC_CATEGORY_CF: case UTF8PROC_CATEGORY_CS:
      case UTF8PROC_CATEGORY_CO: case UTF8PROC_CATEGORY_CN: return false;
      default: return true;
    }
  }
  // Values from 0x80 up have returned above, which keeps the argument in the range isalnum
  // accepts.
  if (std::isalnum(c)) return true;
  // strchr would also match a zero character, through the string's terminator; Filter drops
  // controls before it calls this.
  return std::strchr("!#$%&'*+-/=?^_`{|}~.@", static_cast<char>(c)) != nullptr;
}

}  // namespace

// The count starts from current, so the limit covers the whole text. With Digits, limit 6 and
// current "1234", typing "5 67" yields "56": the space is refused without using up room, and the 7
// finds the count at 6.
std::string InputField::Filter(const std::string& current, const std::string& typed, ContentType type,
                               int limit) {
  std::string out;
  int count = CountCodePoints(current);
  bool hasAt = current.find('@') != std::string::npos;
  ForEachCodePoint(typed, [&](utf8proc_int32_t c, const std::string& bytes) {
    if (limit > 0 && count >= limit) return;
    if (c < 0x20 || c == 0x7F) return;
    if (type == ContentType::Digits && !(c >= '0' && c <= '9')) return;
    if (type == ContentType::Email) {
      if (!EmailChar(c) || (c == '@' && hasAt)) return;
      // Updated during the pass, so a second @ within the same paste is refused too.
      hasAt = hasAt || c == '@';
    }
    out += bytes;
    ++count;
  });
  return out;
}

void InputField::SetText(std::string text) {
  std::string clean = Filter("", text, contentType_, characterLimit_);
  // Compared after filtering, so input that differs only by refused characters raises no change.
  if (clean == text_) return;
  text_ = std::move(clean);
  Changed(true);
}

void InputField::SetTextWithoutNotify(std::string text) {
  text_ = Filter("", text, contentType_, characterLimit_);
  Changed(false);
}

void InputField::SetInteractable(bool on) {
  interactable_ = on;
  if (!on) DeactivateInputField();
}

bool InputField::IsInteractable() const {
  return interactable_ && CanvasGroup::AllowsInteraction(gameObject());
}

int InputField::caretPosition() const { return CountCodePoints(text_); }

void InputField::Fire(const std::vector<TextListener>& ls, const std::string& s) {
  // Iterates over a copy, because a listener that adds another would invalidate the loop over the
  // member vector.
  auto copy = ls;
  std::string value = s;  // a listener may change the field
  for (auto& l : copy)
    if (l) l(value);
}

void InputField::Changed(bool notify) {
  Refresh();
  if (notify) Fire(onValueChanged_, text_);
}

void InputField::ActivateInputField() {
  if (focused_ || !IsInteractable() || !isActiveAndEnabled()) return;
  // Set before the selection call and the listeners, so a nested activation returns at the check
  // above.
  focused_ = true;
  focusTime_ = Time::RealtimeSinceStartup();
  Input::WantTextInput(true);
  if (Engine::Exists())
    if (UiSystem* ui = Engine::Current().GetSystem<UiSystem>()) ui->SetSelected(&gameObject());
  auto copy = onSelect_;
  for (auto& l : copy)
    if (l) l();
  Refresh();
}

void InputField::DeactivateInputField() { EndEdit(false); }

void InputField::EndEdit(bool submitted) {
  // Makes ending idempotent: a disable or deselect that follows a submit does not fire the
  // listeners again.
  if (!focused_) return;
  focused_ = false;
  Input::WantTextInput(false);
  if (Engine::Exists())
    if (UiSystem* ui = Engine::Current().GetSystem<UiSystem>()) ui->ForgetSelected(&gameObject());
  Refresh();
  if (submitted) Fire(onSubmit_, text_);
  // Reads the text afresh, so if a submit listener clears the field, end-edit listeners hear the
  // empty text.
  Fire(onEndEdit_, text_);
  auto copy = onDeselect_;
  for (auto& l : copy)
    if (l) l();
}

void InputField::OnPointerDown(const PointerEvent&) { ActivateInputField(); }

void InputField::OnDeselect() { EndEdit(false); }

void InputField::OnDisable() { EndEdit(false); }

void InputField::Update() {
  if (!focused_) return;
  // Checked on each update because a canvas group can block the field without SetInteractable
  // being called.
  if (!IsInteractable()) {
    EndEdit(false);
    return;
  }
  bool changed = false;
  if (Input::GetKeyDown(Key::Backspace) && !text_.empty()) {
    size_t end = text_.size();
    // Steps back over UTF-8 continuation bytes (10xxxxxx) to the lead byte: for "é", stored as C3
    // A9, both bytes go. A combining mark is its own code point and is removed separately.
    do {
      --end;
    } while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80);
    text_.erase(end);
    changed = true;
  }
  auto add = [&](const std::string& typed) {
    if (typed.empty()) return;
    std::string accepted = Filter(text_, typed, contentType_, characterLimit_);
    if (accepted.empty()) return;
    text_ += accepted;
    changed = true;
  };
  add(Input::TextTyped());
  // A pasted text goes through the same filter as typed text (a code pasted with spaces or a
  // line break keeps its digits only).
  if (Input::GetKeyDown(Key::Paste)) add(Clipboard::GetText());
  // Backspace, typing and paste in one update give a single notification, sent before Return is
  // handled so that value listeners hear the text ahead of submit listeners.
  if (changed) Changed(true);
  if (Input::GetKeyDown(Key::Return)) EndEdit(true);
}

void InputField::LateUpdate() { Refresh(); }

void InputField::Refresh() {
  if (Text* t = textComponent_.Get()) {
    // Tags typed by the user must appear as plain characters.
    t->SetRichText(false);
    t->SetText(text_);
    // Counting from the focus time shows the caret at once. At 1.3 s the remainder is 0.24, below
    // 0.53, so it is on; at 0.8 s it is off.
    bool on = focused_ && std::fmod(Time::RealtimeSinceStartup() - focusTime_, kBlinkPeriod) <
                              kBlinkPeriod / 2;
    t->SetCaret(on, caretColor_);
  }
  if (Graphic* p = placeholder_.Get()) p->SetEnabled(text_.empty());
}

}  // namespace kelvora::platform
