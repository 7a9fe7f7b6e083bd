// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Measures the interface texts under an object as they were last laid out: each keeps to its
// rectangle (wrapping first, since the rectangle's width breaks its lines), is drawn at no less
// than 70 % of the size it was given, the size its neighbours show, and stays within the panel
// it stands on. The texts must have been drawn since they last changed (a frame or two).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language/LocalizationManager.h"
#include "platform/scene/Object.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace kelvora::test_support {

/// The sixteen languages of the strings file.
inline std::vector<std::string> TodosLosIdiomas() {
  std::vector<std::string> idiomas = LocalizationManager::AvailableLanguages();
  idiomas.insert(idiomas.begin(), "es");
  return idiomas;
}

/// The text's block on screen (Input's pixels, y up), placed in its rectangle by its alignment.
inline platform::Rect CajaEnPantalla(const platform::Text& t) {
  const auto* rt = t.gameObject().GetComponent<platform::RectTransform>();
  const platform::Rect r = rt->screenRect();
  const float escala = rt->size().x > 0 ? r.size().x / rt->size().x : 1.f;
  const platform::Vector2 b = t.drawnBlock() * escala;
  const float x = r.min.x + static_cast<float>(platform::AnchorColumn(t.alignment())) * 0.5f * (r.size().x - b.x);
  const float arriba = r.max.y - static_cast<float>(platform::AnchorRow(t.alignment())) * 0.5f * (r.size().y - b.y);
  return {{x, arriba - b.y}, {x + b.x, arriba}};
}

/// Checks every drawn text under `raiz` against its rectangle and the nearest of `paneles` it
/// stands on (less `borde` canvas units all round), and that it is drawn at `fraccion` of its
/// size at least; returns how many it looked at. A failure names `donde`, the text and its figures.
inline int RevisarTextosUi(const platform::Object& raiz, const std::vector<const platform::RectTransform*>& paneles,
                           float borde, const std::string& donde, float fraccion = 0.7f) {
  int vistos = 0;
  std::vector<const platform::Transform*> pila{&raiz.transform()};
  while (!pila.empty()) {
    const platform::Transform* t = pila.back();
    pila.pop_back();
    for (const platform::Transform* hijo : t->children()) pila.push_back(hijo);
    const platform::Object& o = t->gameObject();
    const auto* texto = o.GetComponent<platform::Text>();
    if (!texto || !texto->isActiveAndEnabled() || texto->text().empty() || texto->drawnBlock().x <= 0) continue;
    ++vistos;
    const auto* rt = o.GetComponent<platform::RectTransform>();
    const std::string que = donde + ", " + o.name() + ": \"" + texto->shownText() + "\"";
    EXPECT_GE(texto->drawnSize(), fraccion * texto->fontSize() - 0.5f)
        << que << " drawn at " << texto->drawnSize() << " of " << texto->fontSize();
    const platform::Vector2 b = texto->drawnBlock(), room = rt->size();
    EXPECT_LE(b.x, room.x + 1) << que << " is " << b.x << " wide in " << room.x;
    EXPECT_LE(b.y, room.y + 1) << que << " is " << b.y << " high in " << room.y;
    const platform::RectTransform* panel = nullptr;
    for (const platform::Transform* a = t; a && !panel; a = a->parent())
      for (const platform::RectTransform* candidato : paneles)
        if (candidato && &candidato->gameObject() == &a->gameObject()) panel = candidato;
    if (!panel) {
      ADD_FAILURE() << que << " stands on none of the panels";
      continue;
    }
    const platform::Rect p = panel->screenRect();
    const float margen = borde * (panel->size().x > 0 ? p.size().x / panel->size().x : 1.f);
    const platform::Rect c = CajaEnPantalla(*texto);
    EXPECT_TRUE(c.min.x >= p.min.x + margen - 1 && c.max.x <= p.max.x - margen + 1 && c.min.y >= p.min.y + margen - 1 &&
                c.max.y <= p.max.y - margen + 1)
        << que << " crosses the rim of " << panel->gameObject().name();
  }
  return vistos;
}

}  // namespace kelvora::test_support
