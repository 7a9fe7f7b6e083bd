// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/EnlaceExterno.h"

#include "platform/base/Log.h"
#include "platform/services/UrlOpener.h"

namespace kelvora {
namespace {

EnlaceExterno::Control& ControlActual() {
  static EnlaceExterno::Control control;
  return control;
}

}  // namespace

void EnlaceExterno::Conectar(Control control) { ControlActual() = std::move(control); }

void EnlaceExterno::Abrir(MotivoEnlace motivo, const std::string& url) {
  Control& control = ControlActual();
  auto abrir = [url] { platform::UrlOpener::Open(url); };
  if (control && control(motivo, abrir)) return;
  platform::Log::Warning("EnlaceExterno: no parental gate to ask; " + url + " not opened");
}

}  // namespace kelvora
