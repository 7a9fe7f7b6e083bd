// SPDX-License-Identifier: GPL-3.0-or-later
// The touch areas a scene reports: what a finger can hit, where, in screenshot pixels.
#include <nlohmann/json.hpp>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TouchAreas.h"
#include "tests/platform/RenderFixture.h"

using namespace kelvora::platform;
using namespace kelvora::platform::testing;

namespace {

// 320 x 180 pixels: 18 pixels per world unit, 6 canvas units per pixel.
class TouchAreasTest : public RenderFixture {
protected:
  void SetUp() override {
    RenderFixture::SetUp();
    engine.AddSystem(std::make_unique<Physics2D>());
    canvas = &scene->CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>();
  }
  Object& Piece(const char* name, Vector2 pos, Vector2 size, Object* parent = nullptr) {
    Object& o = scene->CreateObject(name, parent ? parent : canvas);
    auto& rt = o.AddComponent<RectTransform>();
    rt.SetAnchoredPosition(pos);
    rt.SetSizeDelta(size);
    o.AddComponent<Image>();
    return o;
  }
  Object& Box(const char* name, Vector2 pos, Vector2 size) {
    Object& o = scene->CreateObject(name);
    o.transform().SetPosition({pos.x, pos.y, 0});
    o.AddComponent<BoxCollider>().SetSize(size);
    return o;
  }
  const TouchArea* Find(const std::vector<TouchArea>& areas, const std::string& name) {
    for (const TouchArea& a : areas)
      if (a.name == name) return &a;
    return nullptr;
  }
  Object* canvas = nullptr;
};

class Reacts : public Component {
public:
  bool ReactsToTouch() const override { return true; }
};

TEST_F(TouchAreasTest, ListsWhatReactsWhereAFingerHitsIt) {
  // A button whose child picture reaches past it: a touch on either presses it.
  Object& ok = Piece("Ok", {-600, 300}, {240, 120});
  ok.AddComponent<Button>();
  Piece("OkBadge", {150, 0}, {60, 60}, &ok);
  Piece("Cartel", {0, 0}, {600, 600});  // a picture that only swallows touches
  Object& muted = Piece("Apagado", {600, 300}, {120, 120});
  muted.AddComponent<Button>().SetInteractable(false);

  Box("Globo", {2, 0}, {2, 1}).AddComponent<Reacts>();
  Box("Boton", {-6, -3}, {1, 1}).AddComponent<TouchTarget>();
  Box("Borde", {9, 0}, {2, 2}).AddComponent<TouchTarget>();  // half off the right edge
  Box("Lejos", {20, 0}, {2, 2}).AddComponent<TouchTarget>();
  Box("Suelo", {0, -4}, {20, 1});  // a collider nothing reads touches on
  Object& hidden = Box("Oculto", {0, 2}, {1, 1});
  hidden.AddComponent<TouchTarget>();
  hidden.SetActive(false);
  Frame();

  std::vector<TouchArea> areas = CollectTouchAreas();
  std::vector<std::string> names;
  for (const TouchArea& a : areas) names.push_back(a.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Ok", "Globo", "Boton", "Borde"}));

  struct Expected {
    const char* name;
    float x, y, w, h;
  };
  const Expected table[] = {
      // Canvas (-720..-420 wide with the badge, 240..360 high): pixels 40..90 across, 30..50 down.
      {"Ok", 40, 30, 50, 20},
      // World (1..3, -0.5..0.5): 178..214 across, 81..99 down.
      {"Globo", 178, 81, 36, 18},
      {"Boton", 43, 135, 18, 18},
      // (8..10, -1..1) cut at the right edge, 320 pixels.
      {"Borde", 304, 72, 16, 36},
  };
  for (const Expected& e : table) {
    const TouchArea* a = Find(areas, e.name);
    ASSERT_NE(a, nullptr) << e.name;
    EXPECT_NEAR(a->x, e.x, 0.01f) << e.name;
    EXPECT_NEAR(a->y, e.y, 0.01f) << e.name;
    EXPECT_NEAR(a->w, e.w, 0.01f) << e.name;
    EXPECT_NEAR(a->h, e.h, 0.01f) << e.name;
  }

  // A touch on a listed world area reaches the object the area names.
  RaycastHit hit = Physics2D::GetRayIntersection(camera->ScreenToWorld({196, 90}).xy());
  ASSERT_NE(hit.collider, nullptr);
  EXPECT_EQ(hit.collider->gameObject().name(), "Globo");

  // Switched on again, the button is listed; its picture switched off takes its area away.
  muted.GetComponent<Button>()->SetInteractable(true);
  ok.GetComponent<Image>()->SetEnabled(false);
  ok.transform().children()[0]->gameObject().SetActive(false);
  Frame();
  areas = CollectTouchAreas();
  EXPECT_EQ(Find(areas, "Ok"), nullptr);
  EXPECT_NE(Find(areas, "Apagado"), nullptr);
}

// A finger cannot reach what a panel's veil, the interface or another piece stands in front of;
// what still shows a corner past the cover stays listed.
TEST_F(TouchAreasTest, LeavesOutWhatSomethingInFrontCovers) {
  Box("BajoVelo", {-3, 0}, {1, 1}).AddComponent<Reacts>();
  Box("Asomado", {-1, 0}, {1, 1}).AddComponent<Reacts>();  // half past the veil's edge
  Box("Velo", {-3, 0}, {4, 4}).transform().SetPosition({-3, 0, -1});
  // Marked targets are read by a ray cast on their own layer: another layer in front is no cover.
  Object& tecla = Box("Tecla", {4, 2}, {1, 1});
  tecla.SetLayer(5);
  tecla.AddComponent<TouchTarget>();
  Box("Adorno", {4, 2}, {2, 2}).transform().SetPosition({4, 2, -1});
  Box("BajoPanel", {4, -2}, {1, 1}).AddComponent<Reacts>();
  Piece("Panel", {400, -200}, {200, 200});  // the interface over the world object
  Object& tapado = Piece("Tapado", {-600, 300}, {100, 100});
  tapado.AddComponent<Button>();
  Piece("Ventana", {-600, 300}, {300, 300});  // drawn later, so on top of the button
  Frame();

  std::vector<std::string> names;
  for (const TouchArea& a : CollectTouchAreas()) names.push_back(a.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Asomado", "Tecla"}));
}

TEST_F(TouchAreasTest, JsonCarriesNameAndPixelRectangle) {
  std::string text = TouchAreasJson({{"BotonPausa", 10.04f, 20, 30.5f, 40}, {"Globo \"1\"", 0, 0, 1, 1}});
  nlohmann::json j = nlohmann::json::parse(text);
  ASSERT_TRUE(j.is_array());
  ASSERT_EQ(j.size(), 2u);
  EXPECT_EQ(j[0]["name"], "BotonPausa");
  EXPECT_DOUBLE_EQ(j[0]["x"].get<double>(), 10.0);
  EXPECT_DOUBLE_EQ(j[0]["w"].get<double>(), 30.5);
  EXPECT_EQ(j[1]["name"], "Globo \"1\"");
  EXPECT_EQ(nlohmann::json::parse(TouchAreasJson({})), nlohmann::json::array());
}

TEST(TouchAreasGap, OverlapAndGapBetweenAreas) {
  struct Case {
    TouchArea b;
    float gap;
    bool tooClose;
  };
  const TouchArea a{"a", 0, 0, 10, 10};
  const Case cases[] = {
      {{"b", 5, 5, 10, 10}, 0, true},    // overlapping
      {{"b", 10, 0, 10, 10}, 0, true},   // sharing an edge
      {{"b", 12, 0, 10, 10}, 0, false},  // apart
      {{"b", 12, 0, 10, 10}, 4, true},   // apart, but nearer than the gap
      {{"b", 13, 14, 5, 5}, 4, false},   // diagonal, 5 apart
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TouchAreasTooClose(a, c.b, c.gap), c.tooClose) << c.b.x << "," << c.b.y << " gap " << c.gap;
    EXPECT_EQ(TouchAreasTooClose(c.b, a, c.gap), c.tooClose);
  }
}

}  // namespace
