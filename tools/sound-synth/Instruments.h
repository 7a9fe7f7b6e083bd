// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The instruments: each renders one note (with its own release tail) as mono samples.
#include <cstdint>
#include <string>
#include <vector>

namespace kelvora::synth {

inline constexpr int kRate = 44100;

struct NotaSonora {
  double frecuencia;     // Hz (0: the instrument's own pitch)
  double frecuenciaFin;  // Hz at the end of the note
  double segundos;       // held length; tails ring on past it
  double velocidad;      // 0..1
  std::uint32_t semilla;  // noise seed, so every render is the same
};

/// Samples of one note played by `instrumento`; false when there is no such instrument.
bool Tocar(const std::string& instrumento, const NotaSonora& nota, std::vector<float>& out);
/// Every instrument name, for error messages.
std::string Instrumentos();

}  // namespace kelvora::synth
