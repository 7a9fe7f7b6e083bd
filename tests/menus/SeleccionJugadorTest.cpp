// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>

#include "StartupScenesFixture.h"
#include "menus/Boton.h"
#include "menus/MenuManager.h"
#include "menus/SeleccionjugadorManager.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"

using namespace kelvora;

namespace {

// Drives the character selection screen that comes before a minigame, from the real menu scene.
// SetUp saves the progress, then walks the menu through the title and witch 1's minigame, so each
// test starts on the open screen with character 0 shown. The tests then tap icons or call the
// manager directly, and read the result from its fields, the saved data and the scene that loads.
class SeleccionJugadorTest : public startup_scenes::StartupScenesFixture {
protected:
  // The progress is saved before the scene opens, so the screen is built from it; a later change
  // to a minigame needs a refresh, as the last test does. The frames between inputs let each step
  // settle. If the closing ASSERT fails, the test body is not run.
  void SetUp() override {
    StartupScenesFixture::SetUp();
    DataManager::SetCinematica(1);
    // Witch 1 complete, her minigame open: the little one is free; the others are not.
    DataManager::SetEstadoBruja(1, 4, false);
    DataManager::SetMinijuego(1, true, false);
    DataManager::SetPersonaje(0);
    Abrir("Menu");
    Pasos(60);
    menu().MaquinaEstados("play-titulo");
    Pasos(90);
    menu().EntradaMinijuego(1);
    Pasos(40);
    ASSERT_EQ(menu().estado(), MenuManager::EstadosMenu::SeleccionPersonaje);
  }
  MenuManager& menu() { return *MenuManager::Instance(); }
  SeleccionjugadorManager& sel() {
    SeleccionjugadorManager* s = SeleccionjugadorManager::Instance();
    EXPECT_NE(s, nullptr);
    return *s;
  }
  platform::Object& Icono(int k) { return *sel().Jugadores[static_cast<std::size_t>(k)].IconoSeleccion; }
  // A null reference counts as not visible, and so does an object under an inactive parent. A true
  // result therefore proves that the object exists and that its whole chain is active.
  bool Visible(const platform::Ref<platform::Object>& o) { return o && o->activeInHierarchy(); }
};

TEST_F(SeleccionJugadorTest, TheScreenShowsFreeAndLockedCharactersAndTheHouseCharacterFirst) {
  EXPECT_TRUE(Visible(sel().Jugadores[0].Jugador));
  EXPECT_TRUE(Visible(sel().Jugadores[0].Confirmado));
  for (int k = 1; k <= 3; ++k) {
    // SetUp opens only minigame 1, so icon 1 is free, while 2 and 3 keep a disabled collider, a
    // red channel of 0.3 and their padlock.
    const bool libre = k == 1;
    EXPECT_EQ(Icono(k).GetComponent<platform::Collider>()->enabled(), libre) << k;
    const platform::Color c = Icono(k).GetComponentsInChildren<platform::SpriteRenderer>()[0]->color();
    EXPECT_FLOAT_EQ(c.r, libre ? 1.f : 0.3f) << k;
    EXPECT_EQ(Visible(&Icono(k).transform().Find("Candado")->gameObject()), !libre) << k;
  }
  // The screen slid in to where the camera looks.
  EXPECT_NEAR(sel().transform().position().y, sel()._posicionEstado1.y, 0.05f);
}

TEST_F(SeleccionJugadorTest, TappingAGrayIconDoesNothingAndAForcedLockedPickIsTheHero) {
  Tocar("IconoJugador3");
  Pasos(30);
  EXPECT_EQ(sel()._seleccionado, 0);
  EXPECT_TRUE(Visible(sel().Jugadores[0].Jugador));
  // The direct call gets past the disabled collider, so the manager itself has to turn the locked
  // pick 2 into 0.
  sel().Seleccion(2);
  EXPECT_EQ(sel()._seleccionado, 0);
}

TEST_F(SeleccionJugadorTest, PickingTheLittleOneShowsItAndItsStarsAndPlaysTheMinigameAsIt) {
  Tocar("IconoJugador1");
  Pasos(30);
  EXPECT_EQ(sel()._seleccionado, 1);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(Visible(sel().Jugadores[static_cast<std::size_t>(k)].Jugador), k == 1) << k;
    EXPECT_EQ(Visible(sel().Jugadores[static_cast<std::size_t>(k)].Confirmado), k == 1) << k;
  }
  EXPECT_EQ(sel().NumeroEstrellas->text(), std::to_string(KelvoraManager::Instance()->GetEstrellasNecesarias(1)));
  EXPECT_TRUE(Visible(sel().BotonSeleccionado));
  EXPECT_FALSE(Visible(sel().IndicadorNoSeleccionado));
  // The same icon again restarts nothing.
  Tocar("IconoJugador1");
  // Checked straight after the tap, before further frames could carry the animator out of a
  // restarted Cambio1.
  EXPECT_FALSE(sel()._animator->IsInState("Cambio1"));

  Tocar("BotonJugarMinijuego");
  // Waits at most ten frames and stops on the first one outside the menu, so the checks below see
  // the game as it has just loaded.
  for (int i = 0; i < 10 && Escena() == "Menu"; ++i) Pasos(1);
  ASSERT_EQ(Escena(), "Gameplay");
  EXPECT_EQ(KelvoraManager::Instance()->GetPersonaje(false), 1);
  EXPECT_EQ(KelvoraManager::Instance()->Nivel(), "1-mj");
  // The house keeps its saved character.
  EXPECT_EQ(DataManager::GetPersonaje(), 0);
}

TEST_F(SeleccionJugadorTest, ALockedPickCannotPlay) {
  // A character whose witch is complete but still locked (the lock is refreshed elsewhere).
  DataManager::SetBloqueoPersonaje(1, true);
  // The lock was set after the screen opened with icon 1 free, so this covers a refusal at the
  // pick and not at the icon.
  Tocar("IconoJugador1");
  Pasos(30);
  EXPECT_FALSE(sel().JugadorPermitido);
  EXPECT_EQ(sel().BotonPlay->Entrada, "");
  EXPECT_FALSE(Visible(sel().BotonSeleccionado));
  EXPECT_TRUE(Visible(sel().IndicadorNoSeleccionado));
}

TEST_F(SeleccionJugadorTest, BackShutsTheScreenAndAFreedWitchShowsOnTheNextRefresh) {
  Tocar("BotonAtrasAvatar");
  Pasos(60);
  EXPECT_EQ(menu().estado(), MenuManager::EstadosMenu::Bosque);
  // -1 means that nobody is picked, as 0 is a valid character.
  EXPECT_EQ(sel()._seleccionado, -1);
  EXPECT_FALSE(Visible(&sel().transform().Find("Contenido")->gameObject()));
  DataManager::SetMinijuego(2, true, false);
  menu()._actualizarHUD();
  EXPECT_TRUE(Icono(2).GetComponent<platform::Collider>()->enabled());
}

}  // namespace
