// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Spoken prompts: names what the child must find (a shape and its colour, a shape, a colour, a
// number), praises a right answer, says the title, the let's-go and the are-you-ready prompts.
// One component in each scene that speaks; the most recently created one is the current
// instance. Three voice languages ("en" 0, "es" 1, "ca" 2), chosen apart from the text language;
// the switch and the language are saved ("Voz", "IdiomaVoz") and shared by all instances.
// Every prompt is a one-shot on the component's own source, so prompts may overlap.
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "core/KelvoraManager.h"
#include "core/ShapeDefinition.h"
#include "language/RandomClip.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"

namespace kelvora {

class VoiceManager : public platform::Component {
public:
  using Clips = std::array<std::shared_ptr<const platform::AudioClip>, kIdiomasVoz>;

  VoiceManager();
  ~VoiceManager() override;

  /// The most recently created instance still alive, or nullptr.
  static VoiceManager* Instance();

  /// Voice prompts on. False until an instance has started and read the saved "Voz".
  static bool VoiceEnabled();
  /// Stores the flag and saves it as "Voz".
  static void VoiceEnabled(bool enabled);
  /// The voice language code ("en", "es" or "ca").
  static const std::string& VoiceLanguage();
  /// Saves `code` as "IdiomaVoz" when it is a voice language, then reads the saved value back;
  /// any other code changes nothing.
  static void VoiceLanguage(std::string_view code);
  /// Index of the voice language in every clip array.
  static int VoiceIndex();
  /// Index of a voice language code, or -1.
  static int IndiceIdiomaVoz(std::string_view code);
  /// Back to the state before any instance started (tests).
  static void ResetForTests();

  // ---- Fields, set by the scene ----
  /// Taken when the scene starts.
  platform::Ref<KelvoraManager> _gm;
  /// Its own source, taken when created.
  platform::Ref<platform::AudioSource> _audioSource;
  Clips _titleClip;
  Clips _letsGoClip;
  Clips _readyClip;
  /// Praise sets by voice language; assets shared for the run.
  std::array<std::shared_ptr<RandomClip>, kIdiomasVoz> _complimentClips;

  // ---- Prompts: all silent while voice prompts are off ----
  void PlayTitle();
  void PlayLetsGo();
  void PlayReady();
  /// The next praise of the current language, never the one said just before.
  void GiveCompliment();
  void NameShape(int shape);
  void NameColor(int color);
  void NameNumber(int number);
  /// One word: the animal drawn for shape index `animal`.
  void NameAnimal(int animal);
  /// Shape and colour in the language's word order and gender; the second word starts when the
  /// first one ends. A new phrase does not cut one in progress.
  void NameShapeAndColor(int shape, int color);
  /// The phrase for the game manager's target shape and colour.
  void NameShapeAndColor();
  /// Says the instruction whose display key is `key` (what the child must do, as the strings file
  /// words it in the voice language). The same instruction is not started again while it is
  /// being said. A key with no spoken instruction logs a warning and says nothing.
  void SayInstruction(std::string_view key);

  /// The clip names of the phrase in speaking order, for voice language index `idioma`.
  static std::array<std::string, 2> PalabrasFormaYColor(const ShapeDefinition& forma, const ColorDefinition& color,
                                                        int idioma);

protected:
  void Awake() override;
  void Start() override;

private:
  platform::Routine C_NameShapeAndColor(std::shared_ptr<const platform::AudioClip> primera,
                                        std::shared_ptr<const platform::AudioClip> segunda);
  void Decir(const std::shared_ptr<const platform::AudioClip>& clip);
  void DecirPalabra(const std::string& clip);

  std::shared_ptr<const platform::AudioClip> _instruccion;  // the instruction being said...
  double _instruccionHasta = 0;                             // ...until then (real time)

  static platform::Ref<VoiceManager> s_voiceManager;
  static bool _voiceEnabled;
  static std::string _voiceLanguage;
  static int _voiceIndex;
};

}  // namespace kelvora
