// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenes/AdsTemplate.h"

#include "ads/AdManager.h"
#include "ads/InHouseAdDisplayer.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "scenes/templates/Piezas.h"

namespace kelvora {

using namespace platform;

namespace {

using plantillas::PiezaUI;

// Over every scene's interface, under the ad network's own overlay.
constexpr int kViewOrder = 29000;

}  // namespace

void AdsTemplate::Create(Scene& scene) {
  scene.CreateObject("AdManager").AddComponent<AdManager>();

  Object& displayerObject = scene.CreateObject("InHouseAdDisplayer");
  auto& displayer = displayerObject.AddComponent<InHouseAdDisplayer>();

  // The view hangs under the displayer, so it lives as long as the displayer does.
  Object& view = scene.CreateObject("InHouseAdView", &displayerObject);
  view.AddComponent<Canvas>().SetSortingOrder(kViewOrder);
  view.AddComponent<RectTransform>();
  Object& veil = scene.CreateObject("InHouseAdVeil", &view);
  veil.AddComponent<RectTransform>().Stretch();
  veil.AddComponent<Image>().SetColor({0.10f, 0.11f, 0.18f, 0.92f});
  veil.AddComponent<Button>();  // takes the touches that miss the buttons

  Object& picture = PiezaUI(view, "InHouseAdImagen", {0, 80}, {1400, 788});
  auto& raw = picture.AddComponent<Image>();
  raw.SetPreserveAspect(true);

  Object& install = PiezaUI(view, "InHouseAdInstalar", {0, 50}, {420, 150}, {0.5f, 0});
  install.AddComponent<Image>().SetPicture("anuncios/instalar");
  install.AddComponent<Button>().AddOperation(displayer, "B_Install");

  Object& close = PiezaUI(view, "InHouseAdCerrar", {-40, -40}, {150, 150}, {1, 1});
  close.AddComponent<Image>().SetPicture("anuncios/cerrar");
  close.AddComponent<Button>().AddOperation(displayer, "B_Close");

  displayer.adViewGO = &view;
  displayer.adRawImage = &raw;
}

}  // namespace kelvora
