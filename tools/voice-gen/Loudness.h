// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Brings a spoken clip to a set loudness: the gated mean power of its speech (50 ms blocks above
// -50 dBFS, so pauses between syllables do not count), with a look-ahead limiter that keeps the
// true peak under a ceiling: the peak of the wave between the samples too (four times
// oversampled), which is what a player's converter or resampler reproduces. Clips that differ in
// peak but not in how loud they sound come out equally loud, which peak normalisation does not give.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kelvora::voicegen {

/// Loudness of 16-bit mono or interleaved samples (first channel), in dBFS; -99 for silence.
double SonoridadDb(const std::vector<std::int16_t>& muestras, int canales, int frecuencia);

/// True peak of 16-bit mono or interleaved samples (every channel), in dB relative to full scale:
/// the largest magnitude of the wave read four times between samples through a windowed-sinc
/// interpolator. -99 for silence.
double PicoVerdaderoDb(const std::vector<std::int16_t>& muestras, int canales);

/// Applies gain to reach `objetivoDb` and limits the true peak to `techoDb`; limiting lowers the
/// loudness a little, so the gain is raised again until the result is within 0.1 dB (a few
/// rounds). Returns the loudness reached. The true peak of the result never exceeds the ceiling.
double Normalizar(std::vector<std::int16_t>& muestras, int canales, int frecuencia, double objetivoDb, double techoDb);

/// Reads a 16-bit PCM WAV file, normalises it as above and writes it back in place. False with
/// the reason in `error` for a file that is not 16-bit PCM WAV or cannot be written.
bool NormalizarFichero(const std::filesystem::path& wav, double objetivoDb, double techoDb, std::string* error);

}  // namespace kelvora::voicegen
