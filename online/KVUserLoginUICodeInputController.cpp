// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/KVUserLoginUICodeInputController.h"

#include <utf8proc.h>

#include "online/KVUserLoginUICodeDigit.h"
#include "online/KVUserLoginUICodeWindow.h"

namespace kelvora {
namespace {

// Turns the text of one input field into a row of digit boxes and submits it once the boxes are
// full. Typing reaches OnValueChange through the listeners added in Awake, and the keypad edits
// the same field's text, so the field is the one source of the code and the boxes only mirror it.
// Text is cut into code points, so a box gets a whole character; a byte that does not decode
// becomes an element of its own, which keeps the loop moving.
std::vector<std::string> CodePoints(const std::string& s) {
  std::vector<std::string> out;
  const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(s.data());
  utf8proc_ssize_t left = static_cast<utf8proc_ssize_t>(s.size());
  while (left > 0) {
    utf8proc_int32_t cp = -1;
    utf8proc_ssize_t n = utf8proc_iterate(p, left, &cp);
    if (n <= 0) n = 1;
    out.emplace_back(reinterpret_cast<const char*>(p), static_cast<std::size_t>(n));
    p += n;
    left -= n;
  }
  return out;
}

}  // namespace

KVUserLoginUICodeInputController::KVUserLoginUICodeInputController() {
  DefineOperation("B_SelectInputField", [this] { B_SelectInputField(); });
  DefineOperation("B_KeypadDelete", [this] { B_KeypadDelete(); });
  // Registers B_KeypadDigit0 to B_KeypadDigit9; d is captured by value so each operation keeps its
  // own digit.
  for (int d = 0; d <= 9; ++d) DefineOperation("B_KeypadDigit" + std::to_string(d), [this, d] { B_KeypadDigit(d); });
}

// The wired_ flag keeps a second call from adding the listeners twice, which would handle each
// change twice. It is set only once a field is found.
void KVUserLoginUICodeInputController::Awake() {
  platform::InputField* field = codeInputField.Get();
  if (!field || wired_) return;
  wired_ = true;
  field->SetContentType(platform::ContentType::Digits);
  // The input never holds more characters than there are boxes.
  field->SetCharacterLimit(static_cast<int>(codeDigits.size()));
  field->AddSelectListener([this] { OnInputFieldSelect(); });
  field->AddValueChangedListener([this](const std::string& t) { OnValueChange(t); });
  field->AddDeselectListener([this] { OnInputFieldDeselect(); });
  field->AddEndEditListener([this](const std::string& t) { OnInputFieldEndEdit(t); });
}

std::string KVUserLoginUICodeInputController::Code() const {
  platform::InputField* field = codeInputField.Get();
  return field ? field->text() : std::string();
}

void KVUserLoginUICodeInputController::SetInteractable(bool on) {
  if (platform::InputField* field = codeInputField.Get()) field->SetInteractable(on);
}

// Selects one box and deselects the rest. An index that matches no box, such as -1, clears the
// selection.
void KVUserLoginUICodeInputController::SelectBox(int index) {
  for (int i = 0; i < static_cast<int>(codeDigits.size()); ++i)
    if (KVUserLoginUICodeDigit* box = codeDigits[static_cast<std::size_t>(i)].Get()) box->SetSelected(i == index);
}

// The field is emptied without notifying, so OnValueChange does not run and select the first box;
// the boxes are therefore cleared by hand.
void KVUserLoginUICodeInputController::ResetInput() {
  if (platform::InputField* field = codeInputField.Get()) field->SetTextWithoutNotify("");
  for (auto& ref : codeDigits)
    if (KVUserLoginUICodeDigit* box = ref.Get()) {
      box->SetDigit("");
      box->SetSelected(false);
    }
}

void KVUserLoginUICodeInputController::B_SelectInputField() {
  if (platform::InputField* field = codeInputField.Get()) field->ActivateInputField();
}

void KVUserLoginUICodeInputController::OnInputFieldSelect() {
  const int length = static_cast<int>(CodePoints(Code()).size());
  const int boxes = static_cast<int>(codeDigits.size());
  // The next free box is selected, or the last one when all are full: with six boxes, two digits
  // select index 2 and six digits select index 5.
  SelectBox(length < boxes ? length : boxes - 1);
}

void KVUserLoginUICodeInputController::OnInputFieldDeselect() { SelectBox(-1); }

void KVUserLoginUICodeInputController::OnInputFieldEndEdit(const std::string&) { SelectBox(-1); }

// With six boxes and "123", boxes 0 to 2 get their digits, box 3 is selected and boxes 3 to 5 are
// emptied. This also wipes digits left over from a longer text.
void KVUserLoginUICodeInputController::OnValueChange(const std::string& text) {
  const std::vector<std::string> typed = CodePoints(text);
  const int boxes = static_cast<int>(codeDigits.size());
  const int length = static_cast<int>(typed.size());
  for (int i = 0; i < boxes && i < length; ++i)
    if (KVUserLoginUICodeDigit* box = codeDigits[static_cast<std::size_t>(i)].Get()) {
      box->SetDigit(typed[static_cast<std::size_t>(i)]);
      box->SetSelected(false);
    }
  // A full row gives up the focus and then presses the window's main button, so no separate
  // confirmation is needed.
  if (length >= boxes) {
    if (platform::InputField* field = codeInputField.Get()) field->DeactivateInputField();
    if (KVUserLoginUICodeWindow* window = loginUICodeWindow.Get()) window->MainButtonPressed();
    return;
  }
  for (int i = length; i < boxes; ++i)
    if (KVUserLoginUICodeDigit* box = codeDigits[static_cast<std::size_t>(i)].Get()) {
      box->SetDigit("");
      box->SetSelected(i == length);
    }
}

void KVUserLoginUICodeInputController::B_KeypadDigit(int digit) {
  platform::InputField* field = codeInputField.Get();
  if (!field || !field->IsInteractable() || digit < 0 || digit > 9) return;
  // A full row ignores further keypad digits, so the text cannot outgrow the boxes this way.
  if (static_cast<int>(CodePoints(field->text()).size()) >= static_cast<int>(codeDigits.size())) return;
  field->SetText(field->text() + std::to_string(digit));
}

void KVUserLoginUICodeInputController::B_KeypadDelete() {
  platform::InputField* field = codeInputField.Get();
  if (!field || !field->IsInteractable() || field->text().empty()) return;
  // Removing the last code point rather than the last byte keeps the remaining text whole.
  std::vector<std::string> typed = CodePoints(field->text());
  typed.pop_back();
  std::string rest;
  for (const std::string& c : typed) rest += c;
  field->SetText(rest);
}

}  // namespace kelvora
