// SPDX-License-Identifier: GPL-3.0-or-later
#include "menus/AppVersionUI.h"

#include "platform/base/Log.h"
#include "platform/render/TextMesh.h"
#include "platform/services/Device.h"

namespace kelvora {

// Refreshes the label each time the component is enabled, using the version reported by the device
// service; with no label assigned it logs a warning and changes nothing.
void AppVersionUI::OnEnable() { SetVersionText(platform::Device::AppVersion()); }

void AppVersionUI::SetVersionText(const std::string& version) {
  if (!versionText) {
    platform::Log::Warning("AppVersionUI: no version text set");
    return;
  }
  versionText->SetText("v" + version);
}

}  // namespace kelvora
