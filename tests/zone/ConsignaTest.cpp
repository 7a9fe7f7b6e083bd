// SPDX-License-Identifier: GPL-3.0-or-later
// Every exercise's instruction is said aloud in the voice language when it appears, and again when
// the child taps it; a child who cannot read yet hears what to do.
#include <string>

#include "ZonaFixture.h"
#include "core/DataManager.h"
#include "language/VoiceManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"

namespace kelvora::testing {
namespace {

// Opens four exercises in each of three voice languages and counts how often the instruction's
// sound clip is started: once on opening, not again when tapped too early, and once more when
// tapped later. The counts come from the events recorded by the null audio backend. A second test
// turns the voice off and expects no such clip.
struct Consignada {
  const char* escena;
  int tipo;
  const char* clip;  // the instruction's clip, after "voz/<language>/"
};

class ConsignaTest : public ZonaTest {
protected:
  // Counts one-shot plays of exactly this clip in the backend's event record. The clip names
  // differ for every language and exercise, so one round's count is not mixed with another's.
  int Dichas(const std::string& clip) {
    auto* audio = engine_->GetSystem<platform::AudioSystem>();
    auto* null = dynamic_cast<platform::NullAudioBackend*>(&audio->backend());
    int n = 0;
    for (const auto& e : null->EventsOf(platform::AudioEvent::Kind::Play))
      if (e.oneShot && e.clip == clip) ++n;
    return n;
  }
};

TEST_F(ConsignaTest, EachExercisesInstructionIsSaidWhenItAppearsAndAgainWhenTapped) {
  for (const char* idioma : {"es", "en", "ca"})
    for (const Consignada& c : {Consignada{"Didactico", 0, "consigna-girar"}, Consignada{"Didactico2", 2, "consigna-colocar"},
                                Consignada{"Didactico3", 3, "consigna-cuantos"}, Consignada{"Didactico3", 5, "consigna-falta"}}) {
      SCOPED_TRACE(std::string(c.escena) + " " + std::to_string(c.tipo) + " " + idioma);
      Motor(1920, 1080);
      // The voice manager's state is static and would otherwise carry over from the previous
      // round.
      VoiceManager::ResetForTests();
      DataManager::Voz(true);
      DataManager::IdiomaVoz(idioma);
      Abrir(c.escena, c.tipo);
      Pasos(5);
      const std::string clip = std::string("voz/") + idioma + "/" + c.clip;
      EXPECT_EQ(Dichas(clip), 1) << "said once as the exercise opens";

      platform::Object* consigna = nullptr;
      // Switched-off objects of the same name are passed over, as they cannot be tapped.
      for (auto& o : engine_->activeScene().objects())
        if (o->name() == "Consigna" && o->activeInHierarchy()) consigna = o.get();
      ASSERT_NE(consigna, nullptr);
      Tocar(consigna->transform().position());
      EXPECT_EQ(Dichas(clip), 1) << "a tap while it is being said does not start it over";
      // Gives the instruction time to finish; until then a tap is ignored.
      Segundos(4);
      Tocar(consigna->transform().position());
      EXPECT_EQ(Dichas(clip), 2) << "a tap says it again";
    }
}

TEST_F(ConsignaTest, WithTheVoiceOffNothingIsSaid) {
  VoiceManager::ResetForTests();
  DataManager::Voz(false);
  Abrir("Didactico", 0);
  Pasos(5);
  // The test sets no voice language, so the three are checked in turn.
  for (const char* idioma : {"es", "en", "ca"}) EXPECT_EQ(Dichas(std::string("voz/") + idioma + "/consigna-girar"), 0);
}

}  // namespace
}  // namespace kelvora::testing
