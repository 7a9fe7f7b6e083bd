// SPDX-License-Identifier: GPL-3.0-or-later
#include "language/VoiceManager.h"

#include "core/DataManager.h"
#include "core/DefinicionesJuego.h"
#include "language/BibliotecaSonidos.h"
#include "platform/base/Log.h"
#include "platform/scene/Object.h"
#include "platform/scene/Time.h"

namespace kelvora {

using platform::Log;

// Plays spoken prompts in the current voice language. The switch, language and index are static,
// so they carry over between scenes, and each instance refreshes them from the saved settings in
// Start. A prompt method checks the switch, finds its clip by voice index or by language, and
// passes it to Decir, which plays it on the instance's own source. Naming methods also need the
// game manager's definition tables and say nothing without it.
platform::Ref<VoiceManager> VoiceManager::s_voiceManager;
bool VoiceManager::_voiceEnabled = false;
std::string VoiceManager::_voiceLanguage = "en";
int VoiceManager::_voiceIndex = 0;

namespace {


// Returns a pointer into the table, valid only while the table is unchanged. An index outside it
// is logged and gives nullptr, so callers test the result before using it.
template <class T>
const T* Elemento(const std::vector<T>& tabla, int i, const char* que) {
  if (i >= 0 && static_cast<std::size_t>(i) < tabla.size()) return &tabla[static_cast<std::size_t>(i)];
  Log::Warning(std::string("VoiceManager: no ") + que + " " + std::to_string(i) + " to name");
  return nullptr;
}

}  // namespace

VoiceManager::VoiceManager() {
  DefineOperation("PlayTitle", [this] { PlayTitle(); });
  DefineOperation("PlayLetsGo", [this] { PlayLetsGo(); });
  DefineOperation("PlayReady", [this] { PlayReady(); });
  DefineOperation("GiveCompliment", [this] { GiveCompliment(); });
  DefineOperation("NameShapeAndColor", [this] { NameShapeAndColor(); });
}

VoiceManager::~VoiceManager() = default;

VoiceManager* VoiceManager::Instance() { return s_voiceManager.Get(); }

bool VoiceManager::VoiceEnabled() { return _voiceEnabled; }

void VoiceManager::VoiceEnabled(bool enabled) {
  _voiceEnabled = enabled;
  DataManager::Voz(enabled);
}

const std::string& VoiceManager::VoiceLanguage() { return _voiceLanguage; }

int VoiceManager::VoiceIndex() { return _voiceIndex; }

int VoiceManager::IndiceIdiomaVoz(std::string_view code) { return IndiceVoz(code); }

void VoiceManager::VoiceLanguage(std::string_view code) {
  DataManager::IdiomaVoz(code);  // stores voice languages only
  // Reading back, rather than copying `code`, keeps the old language when the code was not
  // accepted.
  _voiceLanguage = DataManager::IdiomaVoz();
  // An unknown code leaves the index as it was. The prompt methods subscript their arrays with it
  // unchecked, so it must stay a valid position.
  if (int i = IndiceIdiomaVoz(_voiceLanguage); i >= 0) _voiceIndex = i;
}

void VoiceManager::ResetForTests() {
  _voiceEnabled = false;
  _voiceLanguage = "en";
  _voiceIndex = 0;
  s_voiceManager.Reset();
}

void VoiceManager::Awake() {
  s_voiceManager = this;
  // A source already assigned by the scene wins over the one on this object.
  if (!_audioSource) _audioSource = gameObject().GetComponent<platform::AudioSource>();
  if (!_audioSource) Log::Warning("VoiceManager: '" + gameObject().name() + "' has no audio source, prompts are silent");
  else _audioSource->SetBus(platform::AudioBus::Speech);  // the music steps back while it speaks
}

void VoiceManager::Start() {
  // Passing the saved value back through the setter brings the static language and index in line
  // with it.
  VoiceLanguage(DataManager::IdiomaVoz());
  _voiceEnabled = DataManager::Voz();
  // A reference set by the scene survives when no manager instance exists.
  if (KelvoraManager* gm = KelvoraManager::Instance()) _gm = gm;
}

// Accepts a null clip or a missing source and plays nothing, which lets callers pass unset clips
// and failed lookups straight through.
void VoiceManager::Decir(const std::shared_ptr<const platform::AudioClip>& clip) {
  if (platform::AudioSource* s = _audioSource.Get(); s && clip) s->PlayOneShot(clip);
}

void VoiceManager::DecirPalabra(const std::string& clip) { Decir(BibliotecaSonidos::Clip(clip)); }

void VoiceManager::SayInstruction(std::string_view key) {
  if (!_voiceEnabled) return;
  const std::string nombre = DefinicionesJuego::ClipConsigna(key, _voiceLanguage);
  if (nombre.empty()) {
    Log::Warning("VoiceManager: no spoken instruction for \"" + std::string(key) + "\"");
    return;
  }
  std::shared_ptr<const platform::AudioClip> clip = BibliotecaSonidos::Clip(nombre);
  if (!clip) return;
  const double ahora = platform::Time::RealtimeSinceStartup();
  // Only the same clip is held back: one of 3 s begun at 10 is ignored until 13, while a different
  // instruction starts at once. The test compares pointers, so it relies on the library returning
  // the same object for a name.
  if (clip == _instruccion && ahora < _instruccionHasta) return;
  _instruccion = clip;
  _instruccionHasta = ahora + clip->length();
  Decir(clip);
}

void VoiceManager::PlayTitle() {
  if (_voiceEnabled) Decir(_titleClip[static_cast<std::size_t>(_voiceIndex)]);
}

void VoiceManager::PlayLetsGo() {
  if (_voiceEnabled) Decir(_letsGoClip[static_cast<std::size_t>(_voiceIndex)]);
}

void VoiceManager::PlayReady() {
  if (_voiceEnabled) Decir(_readyClip[static_cast<std::size_t>(_voiceIndex)]);
}

void VoiceManager::GiveCompliment() {
  if (!_voiceEnabled) return;
  // Both a language without a praise set and an empty set end in silence.
  if (RandomClip* praises = _complimentClips[static_cast<std::size_t>(_voiceIndex)].get()) Decir(praises->Clip());
}

void VoiceManager::NameShape(int shape) {
  if (!_voiceEnabled || !_gm) return;
  if (auto* d = Elemento(_gm->DefinicionFormas(), shape, "shape")) DecirPalabra(d->_clips[static_cast<std::size_t>(_voiceIndex)]);
}

void VoiceManager::NameColor(int color) {
  if (!_voiceEnabled || !_gm) return;
  if (auto* d = Elemento(_gm->DefinicionColores(), color, "colour")) DecirPalabra(d->_clips[static_cast<std::size_t>(_voiceIndex)]);
}

void VoiceManager::NameNumber(int number) {
  if (!_voiceEnabled || !_gm) return;
  if (auto* d = Elemento(_gm->DefinicionNumeros(), number, "number")) DecirPalabra(d->_clips[static_cast<std::size_t>(_voiceIndex)]);
}

void VoiceManager::NameAnimal(int animal) {
  if (!_voiceEnabled || !_gm) return;
  if (auto* d = Elemento(_gm->DefinicionFormasAnimal(), animal, "animal"))
    DecirPalabra(d->_clips[static_cast<std::size_t>(_voiceIndex)]);
}

// `idioma` must be a valid voice index, as it is not checked here. For a feminine shape in "es"
// the result is the shape, then the feminine colour word; in "en" the colour comes first.
std::array<std::string, 2> VoiceManager::PalabrasFormaYColor(const ShapeDefinition& forma, const ColorDefinition& color,
                                                              int idioma) {
  const auto i = static_cast<std::size_t>(idioma);
  std::string primera = forma._clips[i];
  std::string segunda = color._clips[i];
  // The feminine form is used only if the colour has one, otherwise the base word stays. This must
  // precede the swap, while `segunda` is still the colour.
  if (forma._female[i] && !color._femaleClips[i].empty()) segunda = color._femaleClips[i];
  if (kCodigosVoz[i] == "en") std::swap(primera, segunda);  // adjective first in English
  return {primera, segunda};
}

void VoiceManager::NameShapeAndColor(int shape, int color) {
  if (!_voiceEnabled || !_gm) return;
  const ShapeDefinition* forma = Elemento(_gm->DefinicionFormas(), shape, "shape");
  const ColorDefinition* colorDef = Elemento(_gm->DefinicionColores(), color, "colour");
  // Checked after both lookups, so two bad indices are both logged.
  if (!forma || !colorDef) return;
  auto palabras = PalabrasFormaYColor(*forma, *colorDef, _voiceIndex);
  // Both clips are resolved before the phrase starts, so a language change midway cannot mix
  // languages within it.
  StartRoutine(C_NameShapeAndColor(BibliotecaSonidos::Clip(palabras[0]), BibliotecaSonidos::Clip(palabras[1])));
}

void VoiceManager::NameShapeAndColor() {
  if (!_voiceEnabled || !_gm) return;
  NameShapeAndColor(_gm->FormaCorrecta(), _gm->ColorCorrecto());
}

// The clips are taken by value because the routine outlives the call that started it; references
// would dangle after the wait.
platform::Routine VoiceManager::C_NameShapeAndColor(std::shared_ptr<const platform::AudioClip> primera,
                                                    std::shared_ptr<const platform::AudioClip> segunda) {
  Decir(primera);
  // Without a first clip there is no length to wait for, and the second word is said at once.
  if (primera) co_await platform::WaitSeconds{primera->length()};
  Decir(segunda);
}

}  // namespace kelvora
