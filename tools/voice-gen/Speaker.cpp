// SPDX-License-Identifier: GPL-3.0-or-later
#include "Speaker.h"

#include "Loudness.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>

// POSIX leaves this declaration to the program; the children receive the same environment as this
// process.
extern char** environ;

namespace kelvora::voicegen {
namespace {

// Every word at the same loudness (LUFS), the true peak held a little under -1 dBTP so that
// resampling on playback and the compressed copy stay under it too. The limiter may take at most
// 4 dB off a clip's sharpest peak: more would flatten the word's attack, so a voice with sharper
// peaks lowers the loudness of every clip instead.
constexpr double kSonoridadLufs = -16;
constexpr double kTechoDb = -1.3;
constexpr double kLimitacionMaximaDb = 4;
// Never softer than this, whatever one clip's peaks: speech has to be heard over the music.
constexpr double kSonoridadMinimaLufs = -20;

// Starts a program without waiting for it and returns -1 if it could not be started. The pointers
// refer to the strings in `argumentos`, which only have to live until the call returns.
pid_t Lanzar(const std::vector<std::string>& argumentos) {
  std::vector<char*> argv;
  for (const std::string& a : argumentos) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  return pid;
}

// One clip's way through the steps. `frase` points into the caller's list, which must outlive the
// job, and `paso` advances only when a program has exited with 0.
struct Trabajo {
  const Frase* frase;
  std::filesystem::path texto, bruto, parcial, destino;
  int paso = 0;  // 0: speaking, 1: trimming, 2: done
};

// The words reach espeak-ng through a file, so a text that begins with a dash is not taken for an
// option.
std::vector<std::string> Comando(const Trabajo& t, const Programas& p) {
  const Frase& f = *t.frase;
  if (t.paso == 0)
    return {p.espeak, "-v", f.voz.voz, "-s", std::to_string(f.voz.velocidad), "-p", std::to_string(f.voz.tono),
            "-w", t.bruto.string(), "-f", t.texto.string()};
  // Trim the silence at both ends, take out rumble, fade the ends so nothing clicks, and leave a
  // breath after the word for the next one of a phrase; loudness is set afterwards.
  // (The end is trimmed and faded on the reversed sound, since sox fades only from the start.)
  return {p.sox,     t.bruto.string(), t.parcial.string(), "silence", "1",       "0.02",  "0.5%", "fade",
          "t",       "0.005",          "reverse",          "silence", "1",       "0.02",  "0.5%", "fade",
          "t",       "0.02",           "reverse",          "highpass", "80",     "pad",
          "0.01",    "0.06"};
}

}  // namespace

std::vector<std::string> Hablar(const std::vector<Frase>& frases, const std::filesystem::path& bruto,
                                const Programas& programas, int trabajos) {
  std::vector<std::string> fallidos;
  const std::filesystem::path temporal = bruto / ".temporal";
  std::error_code ec;
  std::filesystem::create_directories(temporal, ec);

  std::vector<Trabajo> cola;
  for (std::size_t i = 0; i < frases.size(); ++i) {
    Trabajo t{&frases[i], temporal / (std::to_string(i) + ".txt"), temporal / (std::to_string(i) + ".wav"),
              temporal / (std::to_string(i) + "-final.wav"), bruto / (frases[i].clip + ".wav")};
    std::ofstream(t.texto, std::ios::binary) << frases[i].texto;
    cola.push_back(std::move(t));
  }

  std::map<pid_t, Trabajo*> enMarcha;
  std::size_t siguiente = 0;
  auto empezar = [&](Trabajo& t) {
    pid_t pid = Lanzar(Comando(t, programas));
    if (pid < 0) {
      std::fprintf(stderr, "voice-gen: cannot run %s for %s: %s\n", t.paso == 0 ? "espeak-ng" : "sox",
                   t.frase->clip.c_str(), std::strerror(errno));
      fallidos.push_back(t.frase->clip);
      return;
    }
    enMarcha[pid] = &t;
  };
  while (siguiente < cola.size() || !enMarcha.empty()) {
    while (siguiente < cola.size() && static_cast<int>(enMarcha.size()) < trabajos) empezar(cola[siguiente++]);
    if (enMarcha.empty()) continue;
    int estado = 0;
    const pid_t pid = waitpid(-1, &estado, 0);
    auto it = enMarcha.find(pid);
    if (it == enMarcha.end()) continue;
    Trabajo& t = *it->second;
    enMarcha.erase(it);
    if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0) {
      std::fprintf(stderr, "voice-gen: %s failed for %s\n", t.paso == 0 ? "espeak-ng" : "sox", t.frase->clip.c_str());
      fallidos.push_back(t.frase->clip);
      continue;
    }
    if (++t.paso == 1) {
      empezar(t);
      continue;
    }
    std::filesystem::create_directories(t.destino.parent_path(), ec);
    std::filesystem::rename(t.parcial, t.destino, ec);
    if (ec) {
      std::fprintf(stderr, "voice-gen: cannot write %s: %s\n", t.destino.c_str(), ec.message().c_str());
      fallidos.push_back(t.frase->clip);
    }
  }
  std::filesystem::remove_all(temporal, ec);
  return fallidos;
}

std::vector<std::string> Igualar(const std::vector<Frase>& frases, const std::filesystem::path& bruto,
                                 const std::filesystem::path& salida, double* objetivo) {
  std::vector<std::string> fallidos;
  std::vector<std::optional<Onda>> ondas;
  std::vector<double> margenes;  // each clip's true peak over its loudness, dB
  for (const Frase& f : frases) {
    std::string error;
    ondas.push_back(LeerOnda(bruto / (f.clip + ".wav"), &error));
    if (!ondas.back()) {
      std::fprintf(stderr, "voice-gen: %s\n", error.c_str());
      fallidos.push_back(f.clip);
      margenes.push_back(0);
      continue;
    }
    const Onda& o = *ondas.back();
    const double sonoridad = SonoridadLufs(o.muestras, o.canales, o.frecuencia);
    margenes.push_back(sonoridad > -99 ? PicoVerdaderoDb(o.muestras, o.canales) - sonoridad : 0);
  }
  double comun = ObjetivoComun(margenes, kSonoridadLufs, kTechoDb, kLimitacionMaximaDb);
  if (comun < kSonoridadMinimaLufs) {
    // A clip with a click or a shout in it: it is limited harder rather than every word softened.
    for (std::size_t i = 0; i < frases.size(); ++i)
      if (ondas[i] && ObjetivoComun({margenes[i]}, kSonoridadLufs, kTechoDb, kLimitacionMaximaDb) < kSonoridadMinimaLufs)
        std::fprintf(stderr, "voice-gen: warning: %s has peaks %.1f dB over its loudness; it is limited by more than %.0f dB\n",
                     frases[i].clip.c_str(), margenes[i], kLimitacionMaximaDb);
    comun = kSonoridadMinimaLufs;
  }
  if (objetivo) *objetivo = comun;
  for (std::size_t i = 0; i < frases.size(); ++i) {
    if (!ondas[i]) continue;
    Onda& o = *ondas[i];
    Normalizar(o.muestras, o.canales, o.frecuencia, comun, kTechoDb);
    if (std::string error; !EscribirOnda(o, salida / (frases[i].clip + ".wav"), &error)) {
      std::fprintf(stderr, "voice-gen: %s\n", error.c_str());
      fallidos.push_back(frases[i].clip);
    }
  }
  return fallidos;
}

}  // namespace kelvora::voicegen
