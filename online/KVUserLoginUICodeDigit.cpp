// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/KVUserLoginUICodeDigit.h"

namespace kelvora {

// Draws one code box from its text and selection flag; both setters end in Refresh, so highlight
// and caret follow each change.
std::string KVUserLoginUICodeDigit::digit() const {
  platform::Text* text = digitText.Get();
  return text ? text->text() : std::string();
}

void KVUserLoginUICodeDigit::SetDigit(const std::string& digit) {
  if (platform::Text* text = digitText.Get()) text->SetText(digit);
  Refresh();
}

void KVUserLoginUICodeDigit::SetSelected(bool selected) {
  selected_ = selected;
  Refresh();
}

// The caret needs selection and an empty digit: a selected box holding "4" shows the highlight
// alone.
void KVUserLoginUICodeDigit::Refresh() {
  if (platform::Image* highlight = selectedHighlight.Get()) highlight->gameObject().SetActive(selected_);
  if (platform::Object* caret = caretSO.Get()) caret->SetActive(selected_ && digit().empty());
}

}  // namespace kelvora
