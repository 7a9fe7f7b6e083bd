// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A one-line text entry. A pointer down on it focuses it; while focused it takes typed text
// (Input::TextTyped) and pasted text (Key::Paste, from the Clipboard), Backspace removes the last
// character, Return submits and ends the edit;
// a pointer down elsewhere ends the edit too. It shows its text in a Text piece (with a blinking
// caret while focused) and a placeholder while empty.
#include <functional>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/PointerHandler.h"

namespace kelvora::platform {

class Graphic;
class Text;

enum class ContentType { Standard, Email, Digits };

class InputField : public Component, public PointerHandler {
public:
  using TextListener = std::function<void(const std::string&)>;
  using Listener = std::function<void()>;

  const std::string& text() const { return text_; }
  /// Sets the text (filtered and cut to the limit); value listeners hear a change.
  void SetText(std::string text);
  void SetTextWithoutNotify(std::string text);
  ContentType contentType() const { return contentType_; }
  void SetContentType(ContentType t) { contentType_ = t; }
  /// Characters (code points) allowed; 0: no limit.
  int characterLimit() const { return characterLimit_; }
  void SetCharacterLimit(int limit) { characterLimit_ = limit < 0 ? 0 : limit; }
  bool interactable() const { return interactable_; }
  void SetInteractable(bool on);
  bool IsInteractable() const;

  void SetTextComponent(Text* text) { textComponent_ = text; }
  void SetPlaceholder(Graphic* placeholder) { placeholder_ = placeholder; }
  Text* textComponent() const { return textComponent_.Get(); }
  void SetCaretColor(Color c) { caretColor_ = c; }

  bool isFocused() const { return focused_; }
  /// Focuses the field (as a pointer down on it would).
  void ActivateInputField();
  /// Ends the edit (end-edit listeners hear the text).
  void DeactivateInputField();
  /// Code points in the text; the caret is always after the last one.
  int caretPosition() const;

  void AddValueChangedListener(TextListener l) { onValueChanged_.push_back(std::move(l)); }
  void AddEndEditListener(TextListener l) { onEndEdit_.push_back(std::move(l)); }
  void AddSubmitListener(TextListener l) { onSubmit_.push_back(std::move(l)); }
  void AddSelectListener(Listener l) { onSelect_.push_back(std::move(l)); }
  void AddDeselectListener(Listener l) { onDeselect_.push_back(std::move(l)); }

  void OnPointerDown(const PointerEvent& e) override;
  void OnDeselect() override;

  /// The part of `typed` this field accepts after `current` (content type and limit).
  static std::string Filter(const std::string& current, const std::string& typed, ContentType type,
                            int limit);

protected:
  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;

private:
  void Changed(bool notify);
  void EndEdit(bool submitted);
  void Refresh();
  static void Fire(const std::vector<TextListener>& ls, const std::string& s);

  std::string text_;
  ContentType contentType_ = ContentType::Standard;
  int characterLimit_ = 0;
  bool interactable_ = true;
  bool focused_ = false;
  double focusTime_ = 0;
  Color caretColor_ = Color::Black();
  Ref<Text> textComponent_;
  Ref<Graphic> placeholder_;
  std::vector<TextListener> onValueChanged_, onEndEdit_, onSubmit_;
  std::vector<Listener> onSelect_, onDeselect_;
};

}  // namespace kelvora::platform
