// SPDX-License-Identifier: GPL-3.0-or-later
// voice-gen [--espeak PATH] [--sox PATH] [--jobs N] --strings XML/cadenas.xml PHRASES.json SOUNDS_DIR
// Makes SOUNDS_DIR/<clip>.wav for every voice clip of the game, all at one loudness. A manifest
// beside the clips remembers what each one says and how, so a run speaks again only the clips
// that changed (the spoken clips are kept in SOUNDS_DIR/.voz-bruto/ for the next run) and removes
// the clips no table names any more.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "PhraseTable.h"
#include "Speaker.h"
#include "language/LocalizationManager.h"
#include "platform/services/Resources.h"

namespace fs = std::filesystem;
using namespace kelvora::voicegen;

namespace {

// A file that cannot be opened reads as an empty string, which both callers then treat as invalid
// JSON.
std::string Leer(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the file by a rename, so a failed write leaves the previous contents in place. The
// stream's scope ends first, so its buffer is flushed before the file is moved.
bool Escribir(const fs::path& p, const std::string& texto) {
  const fs::path parcial = p.string() + ".tmp";
  {
    std::ofstream out(parcial, std::ios::binary);
    out << texto;
    if (!out) return false;
  }
  std::error_code ec;
  fs::rename(parcial, p, ec);
  return !ec;
}

}  // namespace

int main(int argc, char** argv) {
  Programas programas;
  int trabajos = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
  std::vector<std::string> posicionales;
  fs::path cadenas;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if ((a == "--espeak" || a == "--sox" || a == "--jobs" || a == "--strings") && i + 1 < argc) {
      const std::string v = argv[++i];
      if (a == "--strings") cadenas = v;
      else if (a == "--espeak") programas.espeak = v;
      else if (a == "--sox") programas.sox = v;
      else trabajos = std::clamp(std::atoi(v.c_str()), 1, 32);
    } else {
      posicionales.push_back(a);
    }
  }
  if (posicionales.size() != 2 || cadenas.empty()) {
    std::fprintf(stderr,
                 "usage: voice-gen [--espeak PATH] [--sox PATH] [--jobs N] --strings XML/cadenas.xml PHRASES.json "
                 "SOUNDS_DIR\n");
    return 2;
  }
  // The words of shapes, numbers, animals and colours are their captions in the strings file.
  if (!fs::exists(cadenas)) {
    std::fprintf(stderr, "voice-gen: cannot read %s\n", cadenas.c_str());
    return 1;
  }
  kelvora::platform::Resources::ClearRoots();
  kelvora::platform::Resources::AddRoot(fs::absolute(cadenas).parent_path().parent_path());
  kelvora::LocalizationManager::Load((cadenas.parent_path().filename() / cadenas.stem()).string());
  const fs::path fichero = posicionales[0], salida = posicionales[1];
  if (!fs::exists(fichero)) {
    std::fprintf(stderr, "voice-gen: cannot read %s\n", fichero.c_str());
    return 1;
  }
  std::string error;
  auto frases = LeerFrases(Leer(fichero), &error);
  if (!frases) {
    std::fprintf(stderr, "voice-gen: %s: %s\n", fichero.c_str(), error.c_str());
    return 1;
  }

  const fs::path carpeta = salida / "voz";
  const fs::path bruto = salida / ".voz-bruto";
  const fs::path manifiesto = carpeta / ".manifiesto.json";
  std::error_code ec;
  fs::create_directories(carpeta, ec);
  nlohmann::json antes = nlohmann::json::object();
  if (fs::exists(manifiesto)) {
    antes = nlohmann::json::parse(Leer(manifiesto), nullptr, false);
    if (!antes.is_object()) antes = nlohmann::json::object();
  }

  std::vector<Frase> pendientes;
  std::set<std::string> nombrados;
  for (const Frase& f : *frases) {
    nombrados.insert(f.clip);
    const bool hecho = antes.contains(f.clip) && antes[f.clip] == f.Huella() && fs::exists(bruto / (f.clip + ".wav"));
    if (!hecho) pendientes.push_back(f);
  }
  for (const auto& [clip, huella] : antes.items())
    if (!nombrados.contains(clip)) {
      fs::remove(salida / (clip + ".wav"), ec);
      fs::remove(bruto / (clip + ".wav"), ec);
    }

  auto fallidos = Hablar(pendientes, bruto, programas, trabajos);
  // Every clip is levelled again: a new clip may lower the loudness all of them share.
  std::vector<Frase> hablados;
  for (const Frase& f : *frases)
    if (std::find(fallidos.begin(), fallidos.end(), f.clip) == fallidos.end()) hablados.push_back(f);
  double objetivo = 0;
  for (const std::string& clip : Igualar(hablados, bruto, salida, &objetivo)) fallidos.push_back(clip);
  nlohmann::json despues = nlohmann::json::object();
  for (const Frase& f : *frases)
    if (std::find(fallidos.begin(), fallidos.end(), f.clip) == fallidos.end() && fs::exists(salida / (f.clip + ".wav")))
      despues[f.clip] = f.Huella();
  if (!Escribir(manifiesto, despues.dump(1))) {
    std::fprintf(stderr, "voice-gen: cannot write %s\n", manifiesto.c_str());
    return 1;
  }
  std::printf("voice-gen: %zu clips, %zu spoken now, %zu failed, all at %.2f LUFS\n", frases->size(), pendientes.size(),
              fallidos.size(), objetivo);
  if (!fallidos.empty()) return 1;
  return Escribir(carpeta / ".generado", std::to_string(frases->size()) + "\n") ? 0 : 1;
}
