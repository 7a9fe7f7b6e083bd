// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Brings a spoken clip to a set loudness: its integrated loudness as the ear weighs it
// (K-weighted, gated, in LUFS), with a look-ahead limiter that keeps the true peak under a
// ceiling: the peak of the wave between the samples too (four times oversampled), which is what a
// player's converter or resampler reproduces. Clips that differ in peak or in the pitch of the
// voice but not in how loud they sound come out equally loud, which peak normalisation does not give.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kelvora::voicegen {

/// Integrated loudness of 16-bit mono or interleaved samples (first channel), in LUFS: the
/// K-weighted power of 400 ms blocks every 100 ms (one block of the whole clip when it is
/// shorter), gated at -70 LUFS and then at 10 LU under the mean of the rest. -99 for silence.
double SonoridadLufs(const std::vector<std::int16_t>& muestras, int canales, int frecuencia);

/// True peak of 16-bit mono or interleaved samples (every channel), in dB relative to full scale:
/// the largest magnitude of the wave read four times between samples through a windowed-sinc
/// interpolator. -99 for silence.
double PicoVerdaderoDb(const std::vector<std::int16_t>& muestras, int canales);

/// Applies gain to reach `objetivoDb` and limits the true peak to `techoDb`; limiting lowers the
/// loudness a little, so the gain is raised again until the result is within 0.1 dB (a few
/// rounds). Returns the loudness reached. The true peak of the result never exceeds the ceiling.
double Normalizar(std::vector<std::int16_t>& muestras, int canales, int frecuencia, double objetivoDb, double techoDb);

/// The loudness every clip of a set is brought to: `objetivoDb`, or lower when the limiter would
/// otherwise take more than `limitacionMaximaDb` off some clip's peak (given each clip's true
/// peak over its loudness, dB). One loudness for all: a clip with sharp peaks lowers the target
/// of the whole set rather than being left softer than the rest.
double ObjetivoComun(const std::vector<double>& picoSobreSonoridad, double objetivoDb, double techoDb,
                     double limitacionMaximaDb);

/// A 16-bit PCM WAV file: its bytes as read and its samples, which are written back in place.
struct Onda {
  std::string bytes;
  std::size_t datos = 0;  // where the samples start in `bytes`
  int canales = 0, frecuencia = 0;
  std::vector<std::int16_t> muestras;
};

/// nullopt with the reason in `error` for a file that cannot be read or is not 16-bit PCM WAV.
std::optional<Onda> LeerOnda(const std::filesystem::path& wav, std::string* error);
/// Writes the file (whole, through a temporary beside it), leaving it untouched when it already
/// holds exactly these bytes. False with the reason in `error`.
bool EscribirOnda(const Onda& onda, const std::filesystem::path& wav, std::string* error);

}  // namespace kelvora::voicegen
