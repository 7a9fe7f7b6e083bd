// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One box of the six-digit code entry: its digit, and while selected a highlight and (while
// empty) a caret.
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace kelvora {

class KVUserLoginUICodeDigit : public platform::Component {
public:
  platform::Ref<platform::Image> selectedHighlight;
  platform::Ref<platform::Object> caretSO;
  platform::Ref<platform::Text> digitText;

  void SetDigit(const std::string& digit);
  void SetSelected(bool selected);
  bool selected() const { return selected_; }
  std::string digit() const;

protected:
  void Awake() override { Refresh(); }

private:
  void Refresh();
  bool selected_ = false;
};

}  // namespace kelvora
