// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>
#include <vector>

#include "StartupScenesFixture.h"
#include "language/VoiceManager.h"
#include "menus/EleccionNivelManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/physics/Collider.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"

using namespace kelvora;

namespace {

// Drives the age-entry scene through its on-screen buttons and reads back the shown text, the
// confirm button, the cursor and the saved age and mode. SetUp opens the scene for each test; a
// test that calls Abrir again gets a new scene, while what was saved before carries over. Confirm
// and back both store their result at once and then let an end clip run, and the menu comes up
// only after it.
class EleccionNivelTest : public startup_scenes::StartupScenesFixture {
protected:
  void SetUp() override {
    StartupScenesFixture::SetUp();
    DataManager::SetCinematica(1);
    Abrir("EleccionNivel");
  }
  // Looked up on each call, because a reference kept across another Abrir would point into the
  // scene that was replaced.
  EleccionNivelManager& em() {
    return *platform::Object::Find("EleccionNivelManager")->GetComponent<EleccionNivelManager>();
  }
  std::string Texto() { return em().TextoEdad(); }
  // True only while the button can be both touched and seen; turning off either the collider or
  // the sprite makes it false.
  bool ConfirmarVisible() {
    return platform::Object::Find("BotonPlayEdad")->GetComponent<platform::Collider>()->enabled() &&
           platform::Object::Find("BotonPlayEdadSprite")->GetComponent<platform::SpriteRenderer>()->enabled();
  }
  bool CursorVisible() { return platform::Object::Find("IndicadorParpadeante")->GetComponent<platform::TextMesh>()->enabled(); }
  void Teclear(const std::string& cifras) {
    for (char c : cifras) Tocar(std::string("Numero") + c);
  }
  /// Runs the end clip out; true when it brought up the menu.
  bool LlegaAlMenu() {
    // Goes one step at a time and stops as soon as the scene changes; the limit of 200 turns a
    // clip that never ends into a failure instead of a hang.
    for (int i = 0; i < 200 && Escena() == "EleccionNivel"; ++i) Pasos(1);
    return Escena() == "Menu";
  }
};

// The question is said aloud as the scene opens, and again when the child taps it.
TEST_F(EleccionNivelTest, TheQuestionIsSaidAsItAppearsAndAgainWhenTapped) {
  auto* audio = engine_->GetSystem<platform::AudioSystem>();
  auto* null = dynamic_cast<platform::NullAudioBackend*>(&audio->backend());
  // Counts every matching play recorded so far, so the 2 expected after the tap means one more
  // than at the opening.
  auto dichas = [&] {
    int n = 0;
    for (const auto& e : null->EventsOf(platform::AudioEvent::Kind::Play))
      if (e.oneShot && e.clip == "voz/" + VoiceManager::VoiceLanguage() + "/consigna-edad") ++n;
    return n;
  };
  Pasos(3);
  ASSERT_TRUE(VoiceManager::VoiceEnabled());
  EXPECT_EQ(dichas(), 1);
  Pasos(240);
  Tocar("Pregunta");
  EXPECT_EQ(dichas(), 2);
}

TEST_F(EleccionNivelTest, TypingOnThePadKeepsAtMostTwoDigitsAndNoLeadingZero) {
  struct Caso {
    std::string teclas;
    std::string texto;
  };
  // A 0 is dropped only while the text is empty: "05" gives "5" but "10" stays whole. In "123" the
  // third digit is ignored.
  const std::vector<Caso> casos = {{"0", ""}, {"00", ""}, {"10", "10"}, {"123", "12"}, {"05", "5"}, {"7", "7"}};
  for (const Caso& c : casos) {
    // The cases share one scene, so each starts by erasing what the last one typed.
    Tocar("BotonBorrarEdad");
    EXPECT_TRUE(CursorVisible());
    EXPECT_FALSE(ConfirmarVisible());
    Teclear(c.teclas);
    EXPECT_EQ(Texto(), c.texto) << c.teclas;
    // The confirm button stands only once an age is typed; a lone 0 leaves it as it was.
    EXPECT_EQ(ConfirmarVisible(), !c.texto.empty()) << c.teclas;
    EXPECT_EQ(CursorVisible(), c.texto.empty()) << c.teclas;
  }
}

TEST_F(EleccionNivelTest, ConfirmSavesTheAgeAndItsModeOnEitherSideOfSix) {
  for (const auto& [edad, modo] : std::vector<std::pair<int, int>>{{5, 0}, {6, 1}}) {
    // The previous pass ended in the menu, so the entry has to be opened again.
    Abrir("EleccionNivel");
    Teclear(std::to_string(edad));
    Tocar("BotonPlayEdad");
    EXPECT_FALSE(ConfirmarVisible());
    EXPECT_EQ(DataManager::Edad(), edad);
    EXPECT_EQ(DataManager::GetModo(), modo);
    EXPECT_EQ(em().SeleccionadoFacil->activeSelf(), modo == 0);
    EXPECT_EQ(em().SeleccionadoDificil->activeSelf(), modo == 1);
    EXPECT_TRUE(LlegaAlMenu());
  }
}

TEST_F(EleccionNivelTest, NormalModeClearsThePointsOfTheFirstThreeWitchesOnly) {
  for (int n = 1; n <= 6; ++n) {
    DataManager::SetPuntosBruja(n, 10 * n, false);
    DataManager::SetEstadoBruja(n, 2, false);
  }
  DataManager::SetEstrellas(9, false);
  Teclear("7");
  Tocar("BotonPlayEdad");
  for (int n = 1; n <= 6; ++n) {
    // Witches 1 to 3 drop from 10, 20 and 30 points to 0, while 4 to 6 keep 40, 50 and 60.
    EXPECT_EQ(DataManager::GetPuntosBruja(n), n <= 3 ? 0 : 10 * n) << n;
    EXPECT_EQ(DataManager::GetEstadoBruja(n), 2) << n;
  }
  EXPECT_EQ(DataManager::GetEstrellas(), 9);
  EXPECT_EQ(KelvoraManager::Instance()->LeerPuntuacion().Numero(), -1);
}

TEST_F(EleccionNivelTest, BackShowsTheSavedAgeAndAppliesItsModeAgain) {
  // First run: nothing saved, age 0 gives the easy mode.
  DataManager::SetModo(1, false);
  // The typed 9 must be discarded: mode 1 was set just before, so reading 0 afterwards shows that
  // back applied the saved age's mode.
  Teclear("9");
  Tocar("BotonAtrasEdad");
  EXPECT_EQ(Texto(), "0");
  EXPECT_EQ(DataManager::GetModo(), 0);
  EXPECT_EQ(DataManager::Edad(), 0);
  EXPECT_TRUE(LlegaAlMenu());

  // The mode is still 0 from the first half, so the 1 expected below can only come from the saved
  // 8.
  DataManager::Edad(8);
  Abrir("EleccionNivel");
  Teclear("3");
  Tocar("BotonBorrarEdad");
  Tocar("BotonAtrasEdad");
  EXPECT_EQ(Texto(), "8");
  EXPECT_EQ(DataManager::GetModo(), 1);
  EXPECT_EQ(DataManager::Edad(), 8);
}

TEST_F(EleccionNivelTest, TapsDuringTheEndClipChangeNothing) {
  Teclear("4");
  Tocar("BotonPlayEdad");
  // Were this digit still accepted, the text would become "49".
  Tocar("Numero9");
  Tocar("BotonAtrasEdad");
  EXPECT_EQ(Texto(), "4");
  EXPECT_EQ(DataManager::Edad(), 4);
  EXPECT_TRUE(LlegaAlMenu());
}

TEST_F(EleccionNivelTest, WithoutTheGameManagerTheSceneHandsOverToCompany) {
  platform::Object::Destroy(platform::Object::Find("GameManager"));
  Pasos(1);
  engine_->LoadSceneNow("EleccionNivel");
  Pasos(2);
  EXPECT_EQ(Escena(), "company");
}

}  // namespace
