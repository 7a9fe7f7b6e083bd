// SPDX-License-Identifier: GPL-3.0-or-later
// The colour patterns through the real drawing: each game colour's piece, as a dichromat sees it,
// carries marks of its own that no other colour's piece shares.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/DataManager.h"
#include "core/PatronesColor.h"
#include "platform/render/ColorPattern.h"
#include "platform/render/Palette.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/Preferences.h"
#include "tests/platform/RenderFixture.h"
#include "tests/support/ColorVision.h"

namespace kelvora {
namespace {

using platform::Color;
using namespace kelvora::test;

constexpr int kVentana = 64;  // pixels of the piece's fill looked at, each way
constexpr int kAlcance = 18;  // largest shift compared, about one period of the marks

// Lightness (CIE L*) of every pixel of the window, as a child with `vision` sees it.
using Luces = std::vector<double>;

// How the pattern repeats: the lightness correlated with itself shifted by up to kAlcance pixels
// each way. It does not change with where the marks start, nor with the hue or the overall
// lightness of the piece, only with the marks' shape, direction and spacing.
std::vector<double> Repeticion(const Luces& l) {
  double media = 0;
  for (double v : l) media += v;
  media /= static_cast<double>(l.size());
  std::vector<double> out;
  const int n = kVentana - kAlcance;
  for (int dy = -kAlcance; dy <= kAlcance; dy += 2)
    for (int dx = -kAlcance; dx <= kAlcance; dx += 2) {
      double num = 0, a2 = 0, b2 = 0;
      for (int y = kAlcance; y < n; ++y)
        for (int x = kAlcance; x < n; ++x) {
          const double a = l[static_cast<std::size_t>(y * kVentana + x)] - media;
          const double b = l[static_cast<std::size_t>((y + dy) * kVentana + x + dx)] - media;
          num += a * b;
          a2 += a * a;
          b2 += b * b;
        }
      out.push_back(a2 > 0 && b2 > 0 ? num / std::sqrt(a2 * b2) : 0);
    }
  return out;
}

double Distancia(const std::vector<double>& a, const std::vector<double>& b) {
  double s = 0;
  for (std::size_t i = 0; i < a.size(); ++i) s += (a[i] - b[i]) * (a[i] - b[i]);
  return std::sqrt(s / static_cast<double>(a.size()));
}

double Desviacion(const Luces& l) {
  double m = 0, s = 0;
  for (double v : l) m += v;
  m /= static_cast<double>(l.size());
  for (double v : l) s += (v - m) * (v - m);
  return std::sqrt(s / static_cast<double>(l.size()));
}

class PatronesColorTest : public platform::testing::RenderFixture {
protected:
  void SetUp() override {
    platform::Preferences::OpenAt(":memory:");
    RenderFixture::SetUp();
  }

  // Draws game colour `color`'s square as a level draws its pieces, and reads the middle of it.
  std::vector<Color> Pieza(int color) {
    platform::Object& o = scene->CreateObject("Pieza");
    auto& sr = o.AddComponent<platform::SpriteRenderer>();
    sr.SetPicture("formas/cuadrado");
    EXPECT_TRUE(sr.picture());
    if (!sr.picture()) return {};
    const float escala = 8.f / sr.size().y;  // about 140 pixels tall
    o.transform().SetLocalScale({escala, escala, 1});
    sr.SetColor(platform::Palette::Game(color));
    PatronesColor::Aplicar(sr, color);
    Frame();
    const platform::Vector2 c = camera->WorldToScreen({0, 0, 0});
    std::vector<Color> px;
    for (int y = 0; y < kVentana; ++y)
      for (int x = 0; x < kVentana; ++x)
        px.push_back(offscreen->PixelAtScreen(c.x - kVentana / 2.f + static_cast<float>(x),
                                              c.y - kVentana / 2.f + static_cast<float>(y)));
    platform::Object::Destroy(&o);
    Frame();
    return px;
  }

  static Luces Vistas(const std::vector<Color>& px, Vision v) {
    Luces l;
    for (const Color& c : px) l.push_back(ToLab(Simulate({c.r, c.g, c.b}, v)).L);
    return l;
  }
};

// Told apart by pattern: for every vision, every colour's marks stand out of its fill (a spread of
// lightness of at least 4 L*, a step a child sees at a glance on a piece this size), and any two
// colours' marks repeat differently (their self-correlations differ by at least 0.25 on average,
// where the same marks drawn twice differ by less than 0.02).
TEST_F(PatronesColorTest, EveryColoursPieceIsToldApartByItsPatternInEveryVision) {
  DataManager::SetPatronesColor(true);
  std::vector<std::vector<Color>> piezas;
  for (int c = 0; c < 8; ++c) piezas.push_back(Pieza(c));
  ASSERT_EQ(piezas[0].size(), static_cast<std::size_t>(kVentana * kVentana));
  for (Vision v : kVisions) {
    SCOPED_TRACE(VisionName(v));
    std::vector<std::vector<double>> rep;
    for (int c = 0; c < 8; ++c) {
      const Luces l = Vistas(piezas[static_cast<std::size_t>(c)], v);
      EXPECT_GE(Desviacion(l), 4.0) << platform::Palette::GameColorNames[c] << ": the marks do not stand out";
      rep.push_back(Repeticion(l));
    }
    for (int i = 0; i < 8; ++i)
      for (int j = i + 1; j < 8; ++j)
        EXPECT_GE(Distancia(rep[static_cast<std::size_t>(i)], rep[static_cast<std::size_t>(j)]), 0.25)
            << platform::Palette::GameColorNames[i] << " and " << platform::Palette::GameColorNames[j] << " ("
            << platform::ColorPattern::Name(PatronesColor::Patron(i)) << ", "
            << platform::ColorPattern::Name(PatronesColor::Patron(j)) << ")";
  }
  // The measure itself: the same piece drawn twice repeats the same way.
  const Luces a = Vistas(piezas[1], Vision::Normal), b = Vistas(Pieza(1), Vision::Normal);
  EXPECT_LT(Distancia(Repeticion(a), Repeticion(b)), 0.02);
}

// Off (the default), a piece is its plain colour: nothing is drawn over it.
TEST_F(PatronesColorTest, OffThePiecesArePlain) {
  ASSERT_FALSE(DataManager::GetPatronesColor());
  for (int c = 0; c < 8; ++c) EXPECT_LT(Desviacion(Vistas(Pieza(c), Vision::Normal)), 0.5) << c;
}

}  // namespace
}  // namespace kelvora
