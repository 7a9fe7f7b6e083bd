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

// Decibels to an amplitude ratio, 20 dB per factor of ten: -20 gives 0.1 and -1 gives about 0.891.
double Lineal(double db) { return std::pow(10.0, db / 20); }

// Copied with memcpy because a chunk field may sit at an unaligned address; the bytes are taken in
// the host's order, which matches WAV on a little-endian machine.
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

double SonoridadLufs(const std::vector<std::int16_t>& muestras, int canales, int frecuencia) {
  const std::size_t paso = static_cast<std::size_t>(std::max(1, canales));
  const std::size_t marcos = muestras.size() / paso;
  if (marcos == 0 || frecuencia <= 0) return -99.0;
  // K-weighting for this rate: the head's high shelf (+4 dB above about 1.7 kHz), then a
  // high-pass at 38 Hz, both as bilinear biquads.
  struct Filtro {
    double b0, b1, b2, a1, a2, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double Paso(double x) {
      const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
      x2 = x1, x1 = x, y2 = y1, y1 = y;
      return y;
    }
  };
  const double pi = std::acos(-1.0);
  double k = std::tan(pi * 1681.974450955533 / frecuencia);
  double q = 0.7071752369554196;
  const double alto = std::pow(10.0, 3.999843853973347 / 20), medio = std::pow(alto, 0.4996667741545416);
  double d = 1 + k / q + k * k;
  Filtro estante{(alto + medio * k / q + k * k) / d, 2 * (k * k - alto) / d, (alto - medio * k / q + k * k) / d,
                 2 * (k * k - 1) / d, (1 - k / q + k * k) / d};
  k = std::tan(pi * 38.13547087602444 / frecuencia);
  q = 0.5003270373238773;
  d = 1 + k / q + k * k;
  Filtro paso_alto{1, -2, 1, 2 * (k * k - 1) / d, (1 - k / q + k * k) / d};
  std::vector<double> energia(marcos);
  for (std::size_t m = 0; m < marcos; ++m) {
    const double v = paso_alto.Paso(estante.Paso(muestras[m * paso] / kEscala));
    energia[m] = v * v;
  }
  // Mean power of 400 ms blocks every 100 ms; a clip shorter than a block is one block.
  std::vector<double> suma(marcos + 1, 0.0);
  for (std::size_t m = 0; m < marcos; ++m) suma[m + 1] = suma[m] + energia[m];
  const std::size_t bloque = std::min(marcos, static_cast<std::size_t>(frecuencia) * 4 / 10);
  const std::size_t salto = std::max<std::size_t>(1, static_cast<std::size_t>(frecuencia) / 10);
  std::vector<double> bloques;
  for (std::size_t i = 0; i + bloque <= marcos; i += salto) bloques.push_back((suma[i + bloque] - suma[i]) / static_cast<double>(bloque));
  auto lufs = [](double e) { return e > 0 ? -0.691 + 10 * std::log10(e) : -999.0; };
  // Gated twice: blocks above -70 LUFS, then those within 10 LU of their mean.
  auto media = [&](double umbral) {
    double t = 0;
    int n = 0;
    for (double e : bloques)
      if (lufs(e) > umbral) t += e, ++n;
    return n ? t / n : 0.0;
  };
  const double absoluta = media(-70);
  if (absoluta <= 0) return -99.0;
  const double relativa = media(lufs(absoluta) - 10);
  return relativa > 0 ? lufs(relativa) : -99.0;
}

double PicoVerdaderoDb(const std::vector<std::int16_t>& muestras, int canales) {
  double pico = 0;
  for (double p : PicosEntreMuestras(muestras, canales)) pico = std::max(pico, p);
  return pico > 0 ? 20 * std::log10(pico) : -99.0;
}

double Normalizar(std::vector<std::int16_t>& muestras, int canales, int frecuencia, double objetivoDb, double techoDb) {
  const double inicial = SonoridadLufs(muestras, canales, frecuencia);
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
    alcanzada = SonoridadLufs(out, canales, frecuencia);
    if (std::abs(alcanzada - objetivoDb) < 0.1) break;
    gananciaDb += objetivoDb - alcanzada;
  }
  // Whatever the rounds left, the ceiling holds: a last overshoot is taken off the whole clip.
  if (const double pico = PicoVerdaderoDb(out, canales); pico > techoDb) {
    const double g = Lineal(techoDb - pico - 0.01);
    for (auto& s : out) s = static_cast<std::int16_t>(std::lround(s * g));
  }
  muestras = std::move(out);
  return SonoridadLufs(muestras, canales, frecuencia);
}

double ObjetivoComun(const std::vector<double>& picoSobreSonoridad, double objetivoDb, double techoDb,
                     double limitacionMaximaDb) {
  double objetivo = objetivoDb;
  for (double margen : picoSobreSonoridad) objetivo = std::min(objetivo, techoDb + limitacionMaximaDb - margen);
  return objetivo;
}

std::optional<Onda> LeerOnda(const std::filesystem::path& wav, std::string* error) {
  auto fallo = [&](const std::string& por) -> std::optional<Onda> {
    if (error) *error = wav.string() + ": " + por;
    return std::nullopt;
  };
  std::ifstream in(wav, std::ios::binary);
  if (!in) return fallo("cannot read");
  Onda o;
  o.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  const std::string& bytes = o.bytes;
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
    return fallo("not a WAV file");
  int bits = 0, formato = 0;
  std::size_t largo = 0;
  for (std::size_t p = 12; p + 8 <= bytes.size();) {
    const std::string id = bytes.substr(p, 4);
    const std::size_t tam = Leer32(&bytes[p + 4]);
    if (p + 8 + tam > bytes.size()) return fallo("a chunk runs past the end");
    if (id == "fmt " && tam >= 16) {
      formato = Leer16(&bytes[p + 8]);
      o.canales = Leer16(&bytes[p + 10]);
      o.frecuencia = static_cast<int>(Leer32(&bytes[p + 12]));
      bits = Leer16(&bytes[p + 22]);
    } else if (id == "data") {
      o.datos = p + 8;
      largo = tam;
    }
    p += 8 + tam + (tam & 1);
  }
  // 0xFFFE (extensible) also carries plain PCM when the bits are 16.
  if ((formato != 1 && formato != 0xFFFE) || bits != 16 || o.canales < 1 || o.frecuencia <= 0 || o.datos == 0)
    return fallo("not 16-bit PCM");
  o.muestras.resize(largo / 2);
  std::memcpy(o.muestras.data(), &bytes[o.datos], o.muestras.size() * 2);
  return o;
}

bool EscribirOnda(const Onda& onda, const std::filesystem::path& wav, std::string* error) {
  std::string bytes = onda.bytes;
  std::memcpy(&bytes[onda.datos], onda.muestras.data(), onda.muestras.size() * 2);
  {
    std::ifstream antes(wav, std::ios::binary);
    if (antes && std::string(std::istreambuf_iterator<char>(antes), std::istreambuf_iterator<char>()) == bytes)
      return true;
  }
  std::error_code ec;
  std::filesystem::create_directories(wav.parent_path(), ec);
  const std::filesystem::path parcial = wav.string() + ".part";
  {
    std::ofstream out(parcial, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      if (error) *error = wav.string() + ": cannot write";
      return false;
    }
  }
  std::filesystem::rename(parcial, wav, ec);
  if (ec && error) *error = wav.string() + ": cannot write: " + ec.message();
  return !ec;
}

}  // namespace kelvora::voicegen
