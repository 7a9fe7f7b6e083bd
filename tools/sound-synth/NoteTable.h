// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A sound described as note tables: a tempo, a length in beats, and tracks of notes played by
// named instruments. Read from JSON:
//   {"tempo": 96, "pulsos": 32, "bucle": true, "pico": 0.8, "cola": 0.5,
//    "eco": {"retardo": 0.31, "realimentacion": 0.3, "mezcla": 0.2},
//    "pistas": [{"instrumento": "marimba", "volumen": 0.6, "repetir": 2,
//                "tremolo": {"hz": 12, "profundidad": 0.7},
//                "notas": "C5:1 E5:0.5@0.7 G4+C5+E5:2 r:1 C4>C5:1 | x:0.5"}]}
// A note token is pitch:beats[@velocity]; the pitch is a note name with octave (C4 = middle C,
// sharps "#", flats "b"), "x" for an unpitched hit, "r" for a rest, "A+B" a chord and "A>B" a
// glide from A to B over the note. "|" marks bars and is ignored.
#include <optional>
#include <string>
#include <vector>

namespace kelvora::synth {

struct Nota {
  double inicio = 0;    // beats from the start
  double duracion = 0;  // beats
  double frecuencia = 0;     // Hz; 0 for an unpitched hit
  double frecuenciaFin = 0;  // Hz at the end (a glide), equal to frecuencia otherwise
  double velocidad = 1;      // 0..1
};

struct Pista {
  std::string instrumento;
  double volumen = 1;
  double tremoloHz = 0;
  double tremoloProfundidad = 0;
  std::vector<Nota> notas;
};

struct TablaNotas {
  double tempo = 120;
  double pulsos = 4;
  bool bucle = false;
  double pico = 0.8;  // peak level of the result
  double cola = -1;   // one-off sounds: at most this many seconds ring on past the length (<0: all)
  double ecoRetardo = 0, ecoRealimentacion = 0, ecoMezcla = 0;
  std::vector<Pista> pistas;

  double SegundosPorPulso() const { return 60.0 / tempo; }
  double Duracion() const { return pulsos * SegundosPorPulso(); }
};

/// Parses a table; nullopt with the reason in `error` when the text is not a valid table.
std::optional<TablaNotas> LeerTabla(const std::string& json, std::string* error);
/// The frequency of a note name ("A4" = 440 Hz); nullopt when it is not one.
std::optional<double> Frecuencia(const std::string& nombre);

}  // namespace kelvora::synth
