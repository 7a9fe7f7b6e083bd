// SPDX-License-Identifier: GPL-3.0-or-later
#include "Loudness.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>

namespace kelvora::voicegen {
namespace {

constexpr double kEscala = 32768.0;

double Lineal(double db) { return std::pow(10.0, db / 20); }

std::uint32_t Leer32(const char* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
std::uint16_t Leer16(const char* p) {
  std::uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}

// Four times oversampling: the wave at a quarter, half and three quarters of the way to the next
// sample, each from the kRadio samples either side through a Hann-windowed sinc.
constexpr int kFases = 4;
constexpr int kRadio = 8;

struct Interpolador {
  // coef[f][j]: weight of sample n - kRadio + 1 + j for the point n + (f + 1) / kFases.
  std::array<std::array<double, 2 * kRadio>, kFases - 1> coef{};
  Interpolador() {
    const double pi = std::acos(-1.0);
    for (int f = 0; f < kFases - 1; ++f) {
      const double t = static_cast<double>(f + 1) / kFases;
      double suma = 0;
      for (int j = 0; j < 2 * kRadio; ++j) {
        const double d = t - (j - kRadio + 1);  // distance from that sample
        const double sinc = std::sin(pi * d) / (pi * d);
        const double ventana = 0.5 * (1 + std::cos(pi * d / kRadio));
        coef[static_cast<std::size_t>(f)][static_cast<std::size_t>(j)] = sinc * ventana;
        suma += sinc * ventana;
      }
      for (double& c : coef[static_cast<std::size_t>(f)]) c /= suma;  // a constant stays itself
    }
  }
};

// For every frame, the largest magnitude of the wave from it to the next frame (every channel),
// as a fraction of full scale.
std::vector<double> PicosEntreMuestras(const std::vector<std::int16_t>& in, int canales) {
  static const Interpolador interpolador;
  const auto paso = static_cast<std::size_t>(std::max(1, canales));
  const std::size_t marcos = in.size() / paso;
  std::vector<double> picos(marcos, 0.0);
  auto muestra = [&](std::ptrdiff_t m, std::size_t c) {
    if (m < 0 || static_cast<std::size_t>(m) >= marcos) return 0.0;  // silence beyond the ends
    return in[static_cast<std::size_t>(m) * paso + c] / kEscala;
  };
  for (std::size_t m = 0; m < marcos; ++m)
    for (std::size_t c = 0; c < paso; ++c) {
      double p = std::abs(muestra(static_cast<std::ptrdiff_t>(m), c));
      for (const auto& fase : interpolador.coef) {
        double v = 0;
        for (std::size_t j = 0; j < fase.size(); ++j)
          v += fase[j] * muestra(static_cast<std::ptrdiff_t>(m + j) - kRadio + 1, c);
        p = std::max(p, std::abs(v));
      }
      picos[m] = std::max(picos[m], p);
    }
  return picos;
}

// Gain then a limiter: the gain needed by each frame to keep the wave around it under the ceiling
// is taken as the minimum over the next few milliseconds (the limiter sees a peak coming), then
// recovers slowly. Rounding and the gain's own movement can leave a true peak a hair over the
// ceiling; the caller checks and trims.
std::vector<std::int16_t> Aplicar(const std::vector<std::int16_t>& in, int canales, int frecuencia, double ganancia,
                                  double techo) {
  const std::size_t marcos = in.size() / static_cast<std::size_t>(canales);
  std::vector<double> necesaria(marcos, 1.0);
  const std::vector<double> picos = PicosEntreMuestras(in, canales);
  for (std::size_t m = 0; m < marcos; ++m) {
    const double v = picos[m] * ganancia;
    if (v > techo) necesaria[m] = techo / v;
  }
  const std::size_t adelanto = static_cast<std::size_t>(frecuencia) * 5 / 1000 + 1;
  const double recuperacion = std::exp(-1.0 / (0.05 * frecuencia));  // 50 ms
  // Running minimum over [m, m + adelanto] with a monotonic queue.
  std::deque<std::size_t> cola;
  std::vector<double> minimo(marcos, 1.0);
  std::size_t siguiente = 0;
  for (std::size_t m = 0; m < marcos; ++m) {
    while (siguiente < marcos && siguiente <= m + adelanto) {
      while (!cola.empty() && necesaria[cola.back()] >= necesaria[siguiente]) cola.pop_back();
      cola.push_back(siguiente++);
    }
    while (cola.front() < m) cola.pop_front();
    minimo[m] = necesaria[cola.front()];
  }
  std::vector<std::int16_t> out(in.size());
  double g = 1.0;
  for (std::size_t m = 0; m < marcos; ++m) {
    g = minimo[m] < g ? minimo[m] : minimo[m] + (g - minimo[m]) * recuperacion;
    for (int c = 0; c < canales; ++c) {
      const std::size_t i = m * static_cast<std::size_t>(canales) + static_cast<std::size_t>(c);
      // The running minimum already holds every sample under the ceiling; the clamp only guards
      // rounding.
      const double v = std::clamp(in[i] / kEscala * ganancia * g, -techo, techo);
      out[i] = static_cast<std::int16_t>(std::lround(v * (kEscala - 1)));
    }
  }
  return out;
}

}  // namespace

double SonoridadDb(const std::vector<std::int16_t>& muestras, int canales, int frecuencia) {
  const std::size_t paso = static_cast<std::size_t>(std::max(1, canales));
  const std::size_t bloque = static_cast<std::size_t>(std::max(1, frecuencia / 20));
  const std::size_t marcos = muestras.size() / paso;
  double total = 0;
  int bloques = 0;
  for (std::size_t i = 0; i + bloque <= marcos; i += bloque) {
    double e = 0;
    for (std::size_t k = i; k < i + bloque; ++k) {
      const double v = muestras[k * paso] / kEscala;
      e += v * v;
    }
    e /= static_cast<double>(bloque);
    if (e > 1e-5) {
      total += e;
      ++bloques;
    }
  }
  return bloques ? 10 * std::log10(total / bloques) : -99.0;
}

double PicoVerdaderoDb(const std::vector<std::int16_t>& muestras, int canales) {
  double pico = 0;
  for (double p : PicosEntreMuestras(muestras, canales)) pico = std::max(pico, p);
  return pico > 0 ? 20 * std::log10(pico) : -99.0;
}

double Normalizar(std::vector<std::int16_t>& muestras, int canales, int frecuencia, double objetivoDb, double techoDb) {
  const double inicial = SonoridadDb(muestras, canales, frecuencia);
  if (inicial <= -99) return inicial;
  double gananciaDb = objetivoDb - inicial;
  double techoLimitador = techoDb;  // lowered when the result still overshoots
  std::vector<std::int16_t> out = muestras;
  double alcanzada = inicial;
  for (int ronda = 0; ronda < 8; ++ronda) {
    out = Aplicar(muestras, canales, frecuencia, Lineal(gananciaDb), Lineal(techoLimitador));
    if (const double pico = PicoVerdaderoDb(out, canales); pico > techoDb) {
      techoLimitador -= pico - techoDb + 0.02;
      continue;
    }
    alcanzada = SonoridadDb(out, canales, frecuencia);
    if (std::abs(alcanzada - objetivoDb) < 0.1) break;
    gananciaDb += objetivoDb - alcanzada;
  }
  // Whatever the rounds left, the ceiling holds: a last overshoot is taken off the whole clip.
  if (const double pico = PicoVerdaderoDb(out, canales); pico > techoDb) {
    const double g = Lineal(techoDb - pico - 0.01);
    for (auto& s : out) s = static_cast<std::int16_t>(std::lround(s * g));
  }
  muestras = std::move(out);
  return SonoridadDb(muestras, canales, frecuencia);
}

bool NormalizarFichero(const std::filesystem::path& wav, double objetivoDb, double techoDb, std::string* error) {
  auto fallo = [&](const std::string& por) {
    if (error) *error = wav.string() + ": " + por;
    return false;
  };
  std::ifstream in(wav, std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
    return fallo("not a WAV file");
  int canales = 0, frecuencia = 0, bits = 0, formato = 0;
  std::size_t datos = 0, largo = 0;
  for (std::size_t p = 12; p + 8 <= bytes.size();) {
    const std::string id = bytes.substr(p, 4);
    const std::size_t tam = Leer32(&bytes[p + 4]);
    if (p + 8 + tam > bytes.size()) return fallo("a chunk runs past the end");
    if (id == "fmt " && tam >= 16) {
      formato = Leer16(&bytes[p + 8]);
      canales = Leer16(&bytes[p + 10]);
      frecuencia = static_cast<int>(Leer32(&bytes[p + 12]));
      bits = Leer16(&bytes[p + 22]);
    } else if (id == "data") {
      datos = p + 8;
      largo = tam;
    }
    p += 8 + tam + (tam & 1);
  }
  // 0xFFFE (extensible) also carries plain PCM when the bits are 16.
  if ((formato != 1 && formato != 0xFFFE) || bits != 16 || canales < 1 || frecuencia <= 0 || datos == 0)
    return fallo("not 16-bit PCM");
  std::vector<std::int16_t> muestras(largo / 2);
  std::memcpy(muestras.data(), &bytes[datos], muestras.size() * 2);
  Normalizar(muestras, canales, frecuencia, objetivoDb, techoDb);
  std::memcpy(&bytes[datos], muestras.data(), muestras.size() * 2);
  std::ofstream out(wav, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) return fallo("cannot write");
  return true;
}

}  // namespace kelvora::voicegen
