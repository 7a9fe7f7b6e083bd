// SPDX-License-Identifier: GPL-3.0-or-later
#include "zone/BannerZona.h"

#include "platform/base/Log.h"

namespace kelvora {
namespace {

// Show and hide share one path: the hook is tested before it is called, and a skipped request is
// not stored, so an adapter connected later does not receive it.
void Pedir(bool mostrar) {
  if (BannerZona::MostrarBanner) {
    BannerZona::MostrarBanner(mostrar);
    return;
  }
  platform::Log::Info(std::string("BannerZona: no ad adapter connected, banner ") + (mostrar ? "show" : "hide") +
                      " skipped");
}

}  // namespace

platform::Hook<void(bool)> BannerZona::MostrarBanner{"BannerZona::MostrarBanner"};
void BannerZona::ShowBanner() { Pedir(true); }
void BannerZona::HideBanner() { Pedir(false); }

}  // namespace kelvora
