// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The six-digit code entry: one text input (typed, pasted or fed by the on-screen keypad) shown
// digit by digit in the boxes. The digit that fills the last box submits the code at once.
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/InputField.h"

namespace kelvora {

class KVUserLoginUICodeDigit;
class KVUserLoginUICodeWindow;

class KVUserLoginUICodeInputController : public platform::Component {
public:
  KVUserLoginUICodeInputController();

  platform::Ref<platform::InputField> codeInputField;
  std::vector<platform::Ref<KVUserLoginUICodeDigit>> codeDigits;
  platform::Ref<KVUserLoginUICodeWindow> loginUICodeWindow;

  /// Empties the input; no box selected.
  void ResetInput();
  /// Gives the input the keyboard focus.
  void B_SelectInputField();
  void OnInputFieldSelect();
  void OnValueChange(const std::string& text);
  void OnInputFieldDeselect();
  void OnInputFieldEndEdit(const std::string& text);

  /// The on-screen keypad: a digit at the end, or the last one removed.
  void B_KeypadDigit(int digit);
  void B_KeypadDelete();

  std::string Code() const;
  void SetInteractable(bool on);

protected:
  void Awake() override;

private:
  void SelectBox(int index);
  bool wired_ = false;
};

}  // namespace kelvora
