// SPDX-License-Identifier: GPL-3.0-or-later
#include "gameplay/ContornoTexto.h"

#include <cmath>
#include <string>

#include "platform/render/TextMesh.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"

namespace kelvora {

// Awake builds the copies as children of the text's object, and LateUpdate carries later changes
// of the text over to them. Without a TextMesh on the object both do nothing. The drawing layer
// and order are read only in Awake, so later changes to those are not followed.
void ContornoTexto::Awake() {
  _texto = gameObject().GetComponent<platform::TextMesh>();
  if (!_texto) return;
  for (int i = 0; i < 8; ++i) {
    // Steps of 45 degrees: copy 0 lies at (Grosor, 0) and copy 2 at (0, Grosor).
    const float a = static_cast<float>(i) * 3.14159265f / 4;
    platform::Object& o = gameObject().scene().CreateObject("Contorno" + std::to_string(i), &gameObject());
    o.transform().SetLocalPosition({Grosor * std::cos(a), Grosor * std::sin(a), 0.01f});
    auto& t = o.AddComponent<platform::TextMesh>();
    t.SetColor(Color);
    t.SetSortingLayerName(_texto->sortingLayerName());
    t.SetSortingOrder(_texto->sortingOrder() - 1);
    _copias.emplace_back(&t);
  }
  // Gives the new copies their text and font now instead of at the first LateUpdate.
  LateUpdate();
}

void ContornoTexto::LateUpdate() {
  if (!_texto) return;
  for (auto& ref : _copias) {
    platform::TextMesh* c = ref.Get();
    if (!c) continue;
    if (c->text() != _texto->text()) c->SetText(_texto->text());
    if (c->size() != _texto->size()) c->SetSize(_texto->size());
    if (!(c->font() == _texto->font())) c->SetFont(_texto->font());
    if (c->anchor() != _texto->anchor()) c->SetAnchor(_texto->anchor());
    if (c->alignment() != _texto->alignment()) c->SetAlignment(_texto->alignment());
    platform::Color k = Color;
    // The outline fades with the text: at a text alpha of 0.5, Color's alpha is halved.
    k.a *= _texto->topColor().a;
    c->SetColor(k);
  }
}

}  // namespace kelvora
