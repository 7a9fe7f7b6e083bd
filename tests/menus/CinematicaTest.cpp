// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>

#include "StartupScenesFixture.h"
#include "menus/BotonCinematicaSkip.h"
#include "menus/Fundido.h"
#include "menus/TextoAjustado.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "tests/support/UiTexts.h"
#include "platform/render/FadeQuad.h"
#include "scenes/CinematicaSceneBuilder.h"

using namespace kelvora;

namespace {

class CinematicaTest : public startup_scenes::StartupScenesFixture {
protected:
  Fundido& fundido() { return *platform::Object::Find("Main Camera")->GetComponent<Fundido>(); }
  /// Frames until the scene changes (or `max` frames).
  int HastaCambio(int max) {
    // Returns `max` when the scene never changes, so callers check the scene name afterwards.
    const std::string inicio = Escena();
    int n = 0;
    while (Escena() == inicio && n < max) {
      Pasos(1);
      ++n;
    }
    return n;
  }
};

TEST_F(CinematicaTest, TheFirstMenuShowsTheFilmWhichLeadsToTheAgeEntry) {
  engine_->LoadSceneNow("company");
  for (int i = 0; i < 200 && Escena() != "Cinematica"; ++i) Pasos(1);
  ASSERT_EQ(Escena(), "Cinematica");
  Pasos(1);
  EXPECT_TRUE(DataManager::GetCinematica());
  // It opens from black and is clear after a second.
  EXPECT_GT(fundido().Alpha, 0.9f);
  Pasos(65);
  EXPECT_EQ(fundido().Alpha, 0.f);
  // The 66 are the frames already stepped in the film, 1 and then 65.
  const int frames = 66 + HastaCambio(60 * 45);
  EXPECT_EQ(Escena(), "EleccionNivel");
  const float segundos = static_cast<float>(frames) * kDt;
  EXPECT_GE(segundos, 20.f);
  EXPECT_LE(segundos, 40.f);
}

TEST_F(CinematicaTest, SkippingInTheFirstSecondFadesOutFromWhereTheFadeStood) {
  Abrir("Cinematica");
  Pasos(28);  // about half way into the fade-in
  const float alpha = fundido().Alpha;
  ASSERT_GT(alpha, 0.3f);
  ASSERT_LT(alpha, 0.7f);
  Tocar("BotonCinematicaSkip");
  const int frames = HastaCambio(200);
  EXPECT_EQ(Escena(), "EleccionNivel");
  // Back to black from where it stood, at one unit of opacity per second.
  EXPECT_LE(frames, static_cast<int>((1 - alpha) * 60) + 3);
}

TEST_F(CinematicaTest, ASkipBeforeTheFadeInMovesStillLeadsOn) {
  Abrir("Cinematica");
  // Calls the button directly, with no frame stepped since opening, so the fade is still at its
  // start.
  platform::Object::Find("BotonCinematicaSkip")->GetComponent<BotonCinematicaSkip>()->Pulsar();
  HastaCambio(120);
  EXPECT_EQ(Escena(), "EleccionNivel");
}

TEST_F(CinematicaTest, TheFadeCoversTheScreenOnlyWhileItHasOpacity) {
  Abrir("Cinematica");
  auto* quad = platform::Object::Find("Main Camera")->GetComponent<platform::FadeQuad>();
  ASSERT_NE(quad, nullptr);
  EXPECT_GT(quad->alpha(), 0.9f);
  Pasos(70);
  EXPECT_EQ(quad->alpha(), 0.f);
}

}  // namespace

namespace {

// The skip button's word in every language: on its white label, at no less than 70 % of its size.
TEST_F(CinematicaTest, TheSkipWordKeepsToItsLabelInEveryLanguage) {
  Abrir("Cinematica");
  for (const std::string& idioma : kelvora::test_support::TodosLosIdiomas()) {
    SCOPED_TRACE(idioma);
    KelvoraManager::Instance()->SeleccionarIdioma(idioma);
    engine_->LoadSceneNow("Cinematica");
    Pasos(3);
    platform::Object* texto = platform::Object::Find("Texto");
    platform::Object* etiqueta = platform::Object::Find("Etiqueta");
    ASSERT_TRUE(texto && etiqueta);
    auto* mesh = texto->GetComponent<platform::TextMesh>();
    auto* ajuste = texto->GetComponent<TextoAjustado>();
    ASSERT_TRUE(mesh && ajuste);
    const std::string que = "\"" + mesh->text() + "\"";
    EXPECT_GE(mesh->size(), 0.7f * ajuste->tamInicial() - 1e-4f) << que << " drawn at " << mesh->size();
    const platform::Rect t = mesh->worldBounds();
    const platform::Rect e = etiqueta->GetComponent<platform::SpriteRenderer>()->worldBounds();
    // Within the label, clear of its rounded ends (a tenth of its height).
    const float margen = 0.1f * e.size().y;
    EXPECT_TRUE(t.min.x >= e.min.x + margen && t.max.x <= e.max.x - margen && t.min.y >= e.min.y && t.max.y <= e.max.y)
        << que << " from " << t.min.x << "," << t.min.y << " to " << t.max.x << "," << t.max.y << " on a label from "
        << e.min.x << "," << e.min.y << " to " << e.max.x << "," << e.max.y;
  }
  KelvoraManager::Instance()->SeleccionarIdioma("es");
}

}  // namespace
