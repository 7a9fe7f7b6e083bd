// SPDX-License-Identifier: GPL-3.0-or-later
#include "NoteTable.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include <nlohmann/json.hpp>

namespace kelvora::synth {
namespace {

// Reads a JSON table into a TablaNotas whose note times are still in beats and whose pitches are
// already in Hz. LeerTabla checks the global settings, then feeds each track's text token by token
// to LeerToken, which splits chords and glides with Partir and resolves names with Frecuencia. A
// running beat position passed by reference links the tokens, so their order sets the timing. The
// first bad token rejects the whole table.
std::vector<std::string> Partir(const std::string& texto, char separador) {
  std::vector<std::string> out;
  std::string parte;
  std::istringstream in(texto);
  while (std::getline(in, parte, separador)) out.push_back(parte);
  return out;
}

// One token into notes (several for a chord); false when it does not parse.
bool LeerToken(const std::string& token, double& pulso, std::vector<Nota>& out, std::string* error) {
  const auto dosPuntos = token.find(':');
  if (dosPuntos == std::string::npos) {
    if (error) *error = "note '" + token + "' has no ':beats'";
    return false;
  }
  const std::string altura = token.substr(0, dosPuntos);
  std::string resto = token.substr(dosPuntos + 1);
  double velocidad = 1;
  if (auto arroba = resto.find('@'); arroba != std::string::npos) {
    // A velocity that is not a number makes stod throw; the catch in LeerTabla turns that into an
    // error.
    velocidad = std::stod(resto.substr(arroba + 1));
    resto = resto.substr(0, arroba);
  }
  double duracion = 0;
  try {
    duracion = std::stod(resto);
  } catch (...) {
    // Sends unreadable lengths into the same rejection as zero and negative ones.
    duracion = -1;
  }
  if (!(duracion > 0)) {
    if (error) *error = "note '" + token + "' has no positive length";
    return false;
  }
  // A rest adds no note but still moves `pulso` forward below.
  if (altura != "r") {
    // The notes of a chord share one start, and `pulso` advances once after all of them.
    for (const std::string& parte : Partir(altura, '+')) {
      Nota n;
      n.inicio = pulso;
      n.duracion = duracion;
      n.velocidad = std::clamp(velocidad, 0.0, 1.0);
      // An "x" leaves both frequencies at 0, which Tocar takes as a request for the instrument's
      // own pitch.
      if (parte != "x") {
        auto glide = Partir(parte, '>');
        auto f0 = Frecuencia(glide[0]);
        auto f1 = glide.size() > 1 ? Frecuencia(glide[1]) : f0;
        if (!f0 || !f1 || glide.size() > 2) {
          if (error) *error = "unknown pitch '" + parte + "'";
          return false;
        }
        n.frecuencia = *f0;
        n.frecuenciaFin = *f1;
      }
      out.push_back(n);
    }
  }
  pulso += duracion;
  return true;
}

}  // namespace

std::optional<double> Frecuencia(const std::string& nombre) {
  static const int kSemitonos[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  if (nombre.size() < 2 || nombre[0] < 'A' || nombre[0] > 'G') return std::nullopt;
  int semitono = kSemitonos[nombre[0] - 'A'];
  std::size_t i = 1;
  if (nombre[i] == '#') {
    ++semitono;
    ++i;
  } else if (nombre[i] == 'b') {
    --semitono;
    ++i;
  }
  // Exactly one octave digit must remain; the size test comes first because "C#" has nothing left
  // to read.
  if (i >= nombre.size() || nombre.size() - i != 1 || nombre[i] < '0' || nombre[i] > '8') return std::nullopt;
  const int octava = nombre[i] - '0';
  // C4 gives 12 * 5 + 0 = 60 and A4 gives 69, the 440 Hz reference. Accidentals may cross the
  // octave: Cb4 is 59, the same as B3.
  const int midi = 12 * (octava + 1) + semitono;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

std::optional<TablaNotas> LeerTabla(const std::string& json, std::string* error) {
  nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    if (error) *error = "not a JSON object";
    return std::nullopt;
  }
  // Missing required keys and values of the wrong type throw inside this block and end up as the
  // error text.
  try {
    TablaNotas t;
    t.tempo = doc.value("tempo", 120.0);
    t.pulsos = doc.value("pulsos", 4.0);
    t.bucle = doc.value("bucle", false);
    t.pico = doc.value("pico", 0.8);
    t.cola = doc.value("cola", -1.0);
    if (doc.contains("eco")) {
      const auto& eco = doc["eco"];
      t.ecoRetardo = eco.value("retardo", 0.0);
      // Feedback below 1 makes the echo die away, and Eco relies on that when it computes the
      // number of repeats from log(fb).
      t.ecoRealimentacion = std::clamp(eco.value("realimentacion", 0.0), 0.0, 0.9);
      t.ecoMezcla = eco.value("mezcla", 0.0);
    }
    if (!(t.tempo > 0) || !(t.pulsos > 0) || !(t.pico > 0) || t.pico > 1) {
      if (error) *error = "tempo, pulsos and pico must be positive (pico at most 1)";
      return std::nullopt;
    }
    for (const auto& p : doc.at("pistas")) {
      Pista pista;
      pista.instrumento = p.at("instrumento").get<std::string>();
      pista.volumen = p.value("volumen", 1.0);
      if (p.contains("tremolo")) {
        pista.tremoloHz = p["tremolo"].value("hz", 0.0);
        pista.tremoloProfundidad = std::clamp(p["tremolo"].value("profundidad", 0.0), 0.0, 1.0);
      }
      const int repetir = std::max(1, p.value("repetir", 1));
      std::string notas = p.at("notas").get<std::string>();
      // Set once per track, outside the repeat loop, so each repeat starts where the last ended: 4
      // beats of notes with "repetir" 2 fill beats 0 to 8.
      double pulso = 0;
      for (int r = 0; r < repetir; ++r) {
        std::istringstream in(notas);
        std::string token;
        while (in >> token) {
          if (token == "|") continue;
          if (!LeerToken(token, pulso, pista.notas, error)) return std::nullopt;
        }
      }
      t.pistas.push_back(std::move(pista));
    }
    return t;
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

}  // namespace kelvora::synth
