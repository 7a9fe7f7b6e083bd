// SPDX-License-Identifier: GPL-3.0-or-later
#include "zone/BannerZona.h"

#include "platform/base/Log.h"

namespace kelvora {
namespace {

std::function<void(bool)>& Interruptor() {
  static std::function<void(bool)> f;
  return f;
}

void Pedir(bool mostrar) {
  if (auto& f = Interruptor()) {
    f(mostrar);
    return;
  }
  platform::Log::Info(std::string("BannerZona: no ad adapter connected, banner ") + (mostrar ? "show" : "hide") +
                      " skipped");
}

}  // namespace

void BannerZona::Conectar(std::function<void(bool)> interruptor) { Interruptor() = std::move(interruptor); }
void BannerZona::ShowBanner() { Pedir(true); }
void BannerZona::HideBanner() { Pedir(false); }

}  // namespace kelvora
