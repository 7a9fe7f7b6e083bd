// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/EnlaceExterno.h"

#include "platform/base/Log.h"
#include "platform/services/UrlOpener.h"

namespace kelvora {
platform::Hook<bool(MotivoEnlace, std::function<void()>)> EnlaceExterno::ControlParental{
    "EnlaceExterno::ControlParental"};

void EnlaceExterno::Abrir(MotivoEnlace motivo, const std::string& url) {
  // The link is captured by value because the gate may run this after Abrir has returned, when the
  // caller's string can be gone.
  auto abrir = [url] { platform::UrlOpener::Open(url); };
  // False means nothing will ever run `abrir`, so the log line below is the only trace.
  if (ControlParental(motivo, abrir)) return;
  platform::Log::Warning("EnlaceExterno: no parental gate to ask; " + url + " not opened");
}

}  // namespace kelvora
