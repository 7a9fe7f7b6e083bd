// SPDX-License-Identifier: GPL-3.0-or-later
// The menu's bot plays by touches only: it drags the forest to a witch out of view and takes her
// into her house; with every witch free and played it has nothing left to do.
#include "tests/menus/MenuFixture.h"

#include "menus/MenuBot.h"

namespace kelvora::testing {
namespace {

TEST_F(MenuTest, BotDragsTheForestToTheNextWitchOutOfViewAndEntersHerHouse) {
  MenuBot::Reiniciar();
  const int ultimos[] = {4, 5, 6};
  for (int n = 1; n <= 3; ++n) DataManager::SetEstadoBruja(n, ultimos[n - 1], false);
  Abrir(ResultadoEscena::Regreso::Bosque, [](KelvoraManager& gm) { gm.SetBruja(1, gm.EstadoBruja()); });
  ASSERT_EQ(estado(), Estado::Bosque);
  engine_->activeScene().CreateObject("AutoplayBot").AddComponent<MenuBot>();
  for (int i = 0; i < 60 * 15 && estado() != Estado::PedirForma; ++i) Paso();
  EXPECT_EQ(estado(), Estado::PedirForma);
  EXPECT_EQ(gm->BrujaSeleccionada(), 4);
  EXPECT_FALSE(MenuBot::terminado());
}

TEST_F(MenuTest, BotHasNothingLeftOnceEveryWitchIsFreeAndHerMinigamePlayed) {
  MenuBot::Reiniciar();
  const int ultimos[] = {4, 5, 6, 5, 5, 5};
  for (int n = 1; n <= 6; ++n) DataManager::SetEstadoBruja(n, ultimos[n - 1], false);
  Abrir(ResultadoEscena::Regreso::Bosque);
  engine_->activeScene().CreateObject("AutoplayBot").AddComponent<MenuBot>();
  Segundos(5);
  EXPECT_TRUE(MenuBot::terminado());
  EXPECT_EQ(estado(), Estado::Bosque);
  MenuBot::Reiniciar();
}

}  // namespace
}  // namespace kelvora::testing

#include "app/SceneBots.h"

namespace kelvora::testing {
namespace {

TEST_F(MenuTest, BotVisitsTheCreditsAndTheAgeEntryOnceWhenTheyAreBuilt) {
  MenuBot::Reiniciar();
  Abrir();
  const std::vector<std::string>& escenas = JugarConBots();
  for (int i = 0; i < 60 * 20 && std::count(escenas.begin(), escenas.end(), "Gameplay") == 0; ++i) Paso();
  EXPECT_EQ(std::count(escenas.begin(), escenas.end(), "creditos"), 1);
  EXPECT_EQ(std::count(escenas.begin(), escenas.end(), "EleccionNivel"), 1);
  ASSERT_FALSE(escenas.empty());
  EXPECT_EQ(escenas.back(), "Gameplay");
  MenuBot::Reiniciar();
}

}  // namespace
}  // namespace kelvora::testing
