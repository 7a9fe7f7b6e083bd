// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The version label of the settings panel: "v" and the application's version, no space.
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace kelvora::platform {
class TextMesh;
}

namespace kelvora {

class AppVersionUI : public platform::Component {
public:
  platform::Ref<platform::TextMesh> versionText;

  void SetVersionText(const std::string& version);

protected:
  void OnEnable() override;
};

}  // namespace kelvora
