// SPDX-License-Identifier: GPL-3.0-or-later
// The sounds made at build time: every clip the game names exists and decodes; loops join their
// start without a click; effects are short; voice clips are trimmed, unclipped and equally loud;
// the compressed copies the game ships keep the length (so every loop) and the loudness of the
// sound as it was rendered.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/DefinicionesJuego.h"
#include "language/NombresSonidos.h"
#include "platform/audio/AudioClip.h"

using namespace kelvora;

namespace {

const std::filesystem::path kSonidos = std::filesystem::path(KELVORA_BINARY_DIR) / "generated-assets/sounds";
// The rendered PCM the game's copies are made from.
const std::filesystem::path kPcm = std::filesystem::path(KELVORA_BINARY_DIR) / "generated-assets/sounds-pcm";

// The game's copy: Ogg Vorbis, or WAV where the build had no encoder.
std::filesystem::path Fichero(const std::string& nombre) {
  const auto ogg = kSonidos / (nombre + ".ogg");
  return std::filesystem::exists(ogg) ? ogg : kSonidos / (nombre + ".wav");
}

std::shared_ptr<const platform::AudioClip> Cargar(const std::string& nombre) {
  return platform::AudioClip::Load(Fichero(nombre));
}

// Left channel as floats.
std::vector<float> Izquierdo(const platform::AudioClip& clip) {
  // Samples are interleaved in pairs, left first, so every second one is taken. Dividing by 32768
  // maps 16-bit values to −1 up to just under 1.
  std::vector<float> out;
  for (std::size_t i = 0; i < clip.samples().size(); i += 2) out.push_back(clip.samples()[i] / 32768.f);
  return out;
}

float Pico(const std::vector<float>& s) {
  float p = 0;
  for (float v : s) p = std::max(p, std::abs(v));
  return p;
}

// Lists the clips named by the shape, number, animal and colour tables. A colour's feminine form
// may be empty, meaning it has no clip of its own, and is left out.
std::vector<std::string> ClipsDeLasTablas() {
  std::vector<std::string> out;
  auto anadir = [&](const std::vector<ShapeDefinition>& tabla) {
    for (const auto& d : tabla) out.insert(out.end(), d._clips.begin(), d._clips.end());
  };
  anadir(DefinicionesJuego::Formas());
  anadir(DefinicionesJuego::Numeros());
  anadir(DefinicionesJuego::Animales());
  for (const auto& c : DefinicionesJuego::Colores()) {
    out.insert(out.end(), c._clips.begin(), c._clips.end());
    for (const auto& f : c._femaleClips)
      if (!f.empty()) out.push_back(f);
  }
  return out;
}

// Loudness of speech in dB: the mean power of the 50 ms blocks above -50 dBFS, so the silence
// between syllables does not count.
float SonoridadDb(const std::vector<float>& s, int frecuencia) {
  // A twentieth of a second: 2205 samples at 44100 Hz, for example.
  const std::size_t bloque = static_cast<std::size_t>(frecuencia / 20);
  double total = 0;
  int bloques = 0;
  // A last block shorter than 50 ms is not measured.
  for (std::size_t i = 0; i + bloque <= s.size(); i += bloque) {
    double e = 0;
    for (std::size_t k = i; k < i + bloque; ++k) e += static_cast<double>(s[k]) * s[k];
    e /= static_cast<double>(bloque);
    // A mean power of 1e-5 is −50 dB, as 10 × log10(1e-5) = −50.
    if (e > 1e-5) {
      total += e;
      ++bloques;
    }
  }
  // Powers are averaged first and turned into dB afterwards, so loud blocks weigh more. With no
  // block above the threshold it returns −99, which avoids dividing by zero and fails the loudness
  // limit below.
  return bloques ? static_cast<float>(10 * std::log10(total / bloques)) : -99.f;
}

// The marker file tells a build without voices, where the voice tests are skipped, from one where
// a clip is missing, which is an error.
bool VocesGeneradas() { return std::filesystem::exists(kSonidos / "voz/.generado"); }

// Integrated loudness of one channel in LUFS (ITU-R BS.1770: K-weighting, 400 ms blocks every
// 100 ms, gated at -70 LUFS and 10 LU under the ungated mean). -99 for silence, and for a sound
// shorter than a block unless `shortAsOneBlock` measures it as one block.
double LoudnessLufs(const std::vector<float>& s, int rate, bool shortAsOneBlock = false) {
  struct Biquad {
    double b0, b1, b2, a1, a2, z1 = 0, z2 = 0;
    double operator()(double x) {
      const double y = b0 * x + z1;
      z1 = b1 * x - a1 * y + z2;
      z2 = b2 * x - a2 * y;
      return y;
    }
  };
  const double pi = 3.14159265358979323846;
  // The high shelf of the head, then the high-pass, made for this sample rate.
  double k = std::tan(pi * 1681.974450955533 / rate), q = 0.7071752369554196;
  const double vh = std::pow(10.0, 3.999843853973347 / 20), vb = std::pow(vh, 0.4996667741545416);
  double a0 = 1 + k / q + k * k;
  Biquad shelf{(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
               2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
  k = std::tan(pi * 38.13547087602444 / rate), q = 0.5003270373238773;
  a0 = 1 + k / q + k * k;
  Biquad highPass{1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
  std::vector<double> power(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double z = highPass(shelf(s[i]));
    power[i] = z * z;
  }
  std::size_t block = static_cast<std::size_t>(rate) * 4 / 10;
  const std::size_t step = block / 4;
  if (shortAsOneBlock) block = std::min(block, s.size());
  std::vector<double> blocks;
  for (std::size_t at = 0; at + block <= power.size(); at += step) {
    double sum = 0;
    for (std::size_t i = at; i < at + block; ++i) sum += power[i];
    blocks.push_back(sum / static_cast<double>(block));
  }
  auto lufs = [](double p) { return -0.691 + 10 * std::log10(p); };
  auto gatedMean = [&](double gate) {
    double sum = 0;
    int n = 0;
    for (double b : blocks)
      if (b > 0 && lufs(b) > gate) sum += b, ++n;
    return n ? sum / n : 0.0;
  };
  const double ungated = gatedMean(-70);
  if (ungated <= 0) return -99;
  const double mean = gatedMean(lufs(ungated) - 10);
  return mean > 0 ? lufs(mean) : -99;
}

TEST(GeneratedSoundsTest, EveryThemeEffectAndLoopIsThereAndLoudEnough) {
  for (const std::string& nombre : NombresSonidos::Todos()) {
    // Voice clips may be absent from a build and have their own test.
    if (nombre.rfind("voz/", 0) == 0) continue;
    SCOPED_TRACE(nombre);
    auto clip = Cargar(nombre);
    ASSERT_TRUE(clip);
    EXPECT_GT(clip->length(), 0.05f);
    const float pico = Pico(Izquierdo(*clip));
    EXPECT_GT(pico, 0.5f);
    EXPECT_LE(pico, 0.9f) << "headroom for mixing";
  }
}

TEST(GeneratedSoundsTest, LoopsJoinTheirStartWithoutAClick) {
  std::vector<std::string> bucles = {NombresSonidos::Pasos(), NombresSonidos::Vuelo()};
  // The short fanfare is the one theme not held to a seamless join.
  for (const std::string& t : NombresSonidos::Temas())
    if (t != "FanfarriaVictoriaCorta") bucles.push_back(NombresSonidos::Tema(t));
  for (const std::string& nombre : bucles) {
    SCOPED_TRACE(nombre);
    auto clip = Cargar(nombre);
    ASSERT_TRUE(clip);
    const auto s = Izquierdo(*clip);
    std::vector<float> pasos;
    // The jumps between neighbouring samples, which show how abruptly the sound normally moves.
    // This needs at least two samples.
    for (std::size_t i = 1; i < s.size(); ++i) pasos.push_back(std::abs(s[i] - s[i - 1]));
    std::sort(pasos.begin(), pasos.end());
    // The 99th percentile: of 1000 sorted steps, the one at index 990. A few extreme jumps in the
    // music therefore do not loosen the limit for the seam.
    const float tipico = pasos[pasos.size() * 99 / 100];
    // The step from the last sample back to the first is no bigger than the music's own steps.
    EXPECT_LE(std::abs(s.front() - s.back()), tipico) << "seam " << std::abs(s.front() - s.back());
  }
}

TEST(GeneratedSoundsTest, EffectsAreShortAndEndInSilence) {
  std::vector<std::string> efectos = {NombresSonidos::Error1(), NombresSonidos::Error2()};
  for (const std::string& e : NombresSonidos::Efectos()) efectos.push_back(NombresSonidos::Efecto(e));
  for (const std::string& nombre : efectos) {
    SCOPED_TRACE(nombre);
    auto clip = Cargar(nombre);
    ASSERT_TRUE(clip);
    // The gong and the logo melody may ring for up to 4 s.
    const float limite = nombre == "efectos/Gong" || nombre == "efectos/logomelodia" ? 4.f : 2.5f;
    EXPECT_LE(clip->length(), limite);
    // A last sample close to zero keeps the effect from ending in a click.
    EXPECT_LT(std::abs(Izquierdo(*clip).back()), 0.01f);
  }
}

TEST(GeneratedSoundsTest, EveryVoiceClipIsSpokenTrimmedAndNormalized) {
  if (!VocesGeneradas()) GTEST_SKIP() << "espeak-ng or sox missing at build time: no voice clips";
  std::vector<std::string> clips = ClipsDeLasTablas();
  for (const std::string& n : NombresSonidos::Todos())
    if (n.rfind("voz/", 0) == 0) clips.push_back(n);
  std::set<std::string> idiomas;
  float masSuave = 0;
  std::string suave;
  for (const std::string& nombre : clips) {
    SCOPED_TRACE(nombre);
    auto clip = Cargar(nombre);
    ASSERT_TRUE(clip);
    idiomas.insert(nombre.substr(4, 2));
    const auto s = Izquierdo(*clip);
    EXPECT_GT(clip->length(), 0.2f);
    EXPECT_LT(clip->length(), 2.5f) << "silence trimmed";
    EXPECT_LT(Pico(s), 0.99f) << "no clipping";
    const float db = SonoridadDb(s, platform::AudioClip::kSampleRate);
    if (db < masSuave || suave.empty()) masSuave = db, suave = nombre;
    EXPECT_LT(std::abs(s.front()), 0.02f);
    EXPECT_LT(std::abs(s.back()), 0.02f);
  }
  EXPECT_EQ(idiomas, (std::set<std::string>{"ca", "en", "es"}));
  // How equally loud they are is measured as the ear weighs it, below.
  EXPECT_GT(masSuave, -24.f) << suave << " loud enough to hear over the music";
}

TEST(GeneratedSoundsTest, CompressedCopiesKeepTheLengthLoopsAndLoudnessOfTheRenderedSound) {
  std::vector<std::string> nombres;
  for (const std::string& n : NombresSonidos::Todos())
    if (n.rfind("voz/", 0) != 0 || VocesGeneradas()) nombres.push_back(n);
  int comprimidos = 0;
  for (const std::string& nombre : nombres) {
    SCOPED_TRACE(nombre);
    const auto fichero = Fichero(nombre);
    const auto pcm = kPcm / (nombre + ".wav");
    if (fichero.extension() != ".ogg" || !std::filesystem::exists(pcm)) continue;
    ++comprimidos;
    EXPECT_LT(std::filesystem::file_size(fichero) * 2, std::filesystem::file_size(pcm)) << "less than half the size";
    auto antes = platform::AudioClip::Load(pcm), despues = platform::AudioClip::Load(fichero);
    ASSERT_TRUE(antes && despues);
    // Sample-exact length: a loop starts again exactly where it did.
    EXPECT_EQ(despues->frames(), antes->frames());
    const auto a = Izquierdo(*antes), d = Izquierdo(*despues);
    const double la = LoudnessLufs(a, platform::AudioClip::kSampleRate);
    const double ld = LoudnessLufs(d, platform::AudioClip::kSampleRate);
    // Half a loudness unit: the tolerance broadcast loudness is held to, well under what an ear notices.
    if (la > -70) EXPECT_NEAR(ld, la, 0.5) << "LUFS before " << la << ", after " << ld;
    else EXPECT_LT(ld, -60) << "a clip too short to measure stays so";
  }
  if (comprimidos == 0) GTEST_SKIP() << "sox missing at build time: the sounds ship uncompressed";
}

// Equal samples would mean the feminine clip says the same word as the plain one.
TEST(GeneratedSoundsTest, FeminineColourWordsDifferFromThePlainOnes) {
  if (!VocesGeneradas()) GTEST_SKIP() << "no voice clips";
  for (const auto& c : DefinicionesJuego::Colores())
    for (int i = 0; i < kIdiomasVoz; ++i) {
      const auto k = static_cast<std::size_t>(i);
      if (c._femaleClips[k].empty()) continue;
      auto plain = Cargar(c._clips[k]), fem = Cargar(c._femaleClips[k]);
      // Both clips must have loaded before their samples are compared.
      ASSERT_TRUE(plain && fem) << c._femaleClips[k];
      EXPECT_NE(plain->samples(), fem->samples()) << c._femaleClips[k];
    }
}

// True peak in dBTP: the largest magnitude of the wave four times between samples, each point
// from twelve samples either side through a Kaiser-windowed sinc (the resolution broadcast meters
// use). -99 for silence.
double PicoVerdaderoDb(const std::vector<float>& s) {
  constexpr int kFases = 4, kRadio = 12;
  const double pi = std::acos(-1.0), beta = 8.0;
  auto bessel0 = [](double x) {
    double suma = 1, termino = 1;
    for (int k = 1; k < 30; ++k) suma += (termino *= (x / (2 * k)) * (x / (2 * k)));
    return suma;
  };
  std::vector<std::vector<double>> fases;
  for (int f = 1; f < kFases; ++f) {
    std::vector<double> c;
    for (int j = -kRadio + 1; j <= kRadio; ++j) {
      const double d = static_cast<double>(f) / kFases - j, r = d / kRadio;
      c.push_back(std::sin(pi * d) / (pi * d) * bessel0(beta * std::sqrt(std::max(0.0, 1 - r * r))) / bessel0(beta));
    }
    fases.push_back(std::move(c));
  }
  double pico = 0;
  const auto n = static_cast<std::ptrdiff_t>(s.size());
  for (std::ptrdiff_t i = 0; i < n; ++i) {
    pico = std::max(pico, std::abs(static_cast<double>(s[static_cast<std::size_t>(i)])));
    for (const auto& c : fases) {
      double v = 0;
      for (std::ptrdiff_t j = 0; j < static_cast<std::ptrdiff_t>(c.size()); ++j)
        if (const std::ptrdiff_t k = i + j - kRadio + 1; k >= 0 && k < n)
          v += c[static_cast<std::size_t>(j)] * s[static_cast<std::size_t>(k)];
      pico = std::max(pico, std::abs(v));
    }
  }
  return pico > 0 ? 20 * std::log10(pico) : -99;
}

// Every voice clip as the generator made it: no true peak over -1 dBTP (a player's converter
// would clip it), and all of them within 2.5 LU of each other in integrated loudness, so a child
// hears no word much softer than the one before, whichever voice says it.
TEST(GeneratedSoundsTest, VoiceClipsKeepTheirTruePeakUnderMinusOneAndOneLoudness) {
  if (!VocesGeneradas()) GTEST_SKIP() << "espeak-ng or sox missing at build time: no voice clips";
  std::set<std::string> clips;
  for (const auto& entrada : std::filesystem::recursive_directory_iterator(kPcm / "voz"))
    if (entrada.path().extension() == ".wav") clips.insert(entrada.path().string());
  ASSERT_GT(clips.size(), 100u);
  double masSuave = 99, masFuerte = -99;
  std::string suave, fuerte;
  for (const std::string& fichero : clips) {
    SCOPED_TRACE(fichero);
    auto clip = platform::AudioClip::Load(fichero);
    ASSERT_TRUE(clip);
    const auto s = Izquierdo(*clip);
    EXPECT_LE(PicoVerdaderoDb(s), -1.0);
    const double lufs = LoudnessLufs(s, platform::AudioClip::kSampleRate, true);
    ASSERT_GT(lufs, -70) << "a spoken clip is no silence";
    if (lufs < masSuave) masSuave = lufs, suave = fichero;
    if (lufs > masFuerte) masFuerte = lufs, fuerte = fichero;
  }
  EXPECT_LE(masFuerte - masSuave, 2.5) << suave << " at " << masSuave << " LUFS, " << fuerte << " at " << masFuerte
                                       << " LUFS";
}

}  // namespace
