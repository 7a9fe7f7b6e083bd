// SPDX-License-Identifier: GPL-3.0-or-later
#include "Instruments.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>

namespace kelvora::synth {
namespace {

// Turns one note into mono samples by looking up the instrument name in Tabla and letting the
// function found there fill `out`. Tonal voices such as Marimba and Pad are lists of partials
// summed by Aditivo, while Bombo, Tom and Pop are parameter sets for Golpe. Metal, Pulsada, Palmas
// and RuidoBanda run their own sample loops. Oscillator phases, noise and filter history live in
// locals of one render, so notes do not affect each other and the same NotaSonora gives the same
// samples. Tocar settles missing pitches before the call, and the render functions rely on that.
constexpr double kDosPi = 2 * std::numbers::pi;

// Deterministic white noise in [-1, 1].
struct Ruido {
  std::uint32_t estado;
  float operator()() {
    estado = estado * 1664525u + 1013904223u;
    // Reading the 32 bits as signed and dividing by 2^31 centres the noise on zero: 0x80000000
    // becomes -1 and 0x40000000 becomes 0.5.
    return static_cast<float>(static_cast<std::int32_t>(estado)) / 2147483648.f;
  }
};

// RBJ biquad filters.
struct Biquad {
  // The default coefficients pass the input through unchanged. x1 to y2 hold the last two inputs
  // and outputs, and Ajustar leaves them alone, so a filter can be retuned in the middle of a
  // sound without restarting it.
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  enum class Tipo { PasoBajo, PasoAlto, PasoBanda };
  void Ajustar(Tipo tipo, double hz, double q) {
    // Keeps the frequency under half the sample rate, where the formulas below stop making sense;
    // the ceiling is 19845 Hz at 44100.
    hz = std::clamp(hz, 20.0, kRate * 0.45);
    const double w = kDosPi * hz / kRate, c = std::cos(w), alfa = std::sin(w) / (2 * q);
    double a0 = 1 + alfa;
    switch (tipo) {
      case Tipo::PasoBajo: b0 = (1 - c) / 2; b1 = 1 - c; b2 = (1 - c) / 2; break;
      case Tipo::PasoAlto: b0 = (1 + c) / 2; b1 = -(1 + c); b2 = (1 + c) / 2; break;
      case Tipo::PasoBanda: b0 = alfa; b1 = 0; b2 = -alfa; break;
    }
    a1 = -2 * c / a0;
    a2 = (1 - alfa) / a0;
    // The feedback terms above are already divided by a0; doing the same here lets operator() work
    // without it.
    b0 /= a0; b1 /= a0; b2 /= a0;
  }
  double operator()(double x) {
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1; x1 = x; y2 = y1; y1 = y;
    return y;
  }
};

// Attack, hold for the note, exponential release; never a step.
double EnvolventeAR(double t, double ataque, double sostenido, double liberacion) {
  if (t < ataque) return t / ataque;
  if (t < sostenido) return 1;
  return std::exp(-(t - sostenido) / liberacion);
}

// Interpolates by ratio, so equal times cover equal musical intervals: from 220 to 880 Hz the
// halfway point is 220 * 4^0.5 = 440 Hz. Past `total` the clamp holds the final pitch through the
// release tail.
double Frec(const NotaSonora& n, double t, double total) {
  if (n.frecuenciaFin == n.frecuencia || total <= 0) return n.frecuencia;
  const double k = std::clamp(t / total, 0.0, 1.0);
  return n.frecuencia * std::pow(n.frecuenciaFin / n.frecuencia, k);  // glides in pitch, not Hz
}

// Sums partials (ratio to the fundamental, amplitude, decay time constant in seconds; 0 = held
// for the note) under a short attack; the release fades everything out at the note's end.
struct Parcial {
  double razon, amplitud, decaimiento;
};
void Aditivo(const NotaSonora& n, const std::vector<Parcial>& parciales, double ataque, double liberacion,
             double vibratoHz, double vibratoProf, std::vector<float>& out, double largoMax = 8) {
  // Five release time constants bring the envelope to about 0.7 %. A slowly decaying partial can
  // ask for more: Celesta's 0.9 s partial on a 0.5 s note gives max(2.5, 4.5 - 0.5) = 4 s of tail.
  double cola = liberacion * 5;
  for (const Parcial& p : parciales)
    if (p.decaimiento > 0) cola = std::max(cola, p.decaimiento * 5 - n.segundos);
  const double total = std::min(n.segundos + cola, largoMax);
  const auto muestras = static_cast<std::size_t>(total * kRate);
  out.assign(muestras, 0.f);
  std::vector<double> fase(parciales.size(), 0);
  std::vector<double> nivel(parciales.size()), factor(parciales.size());
  for (std::size_t k = 0; k < parciales.size(); ++k) {
    nivel[k] = parciales[k].amplitud;
    // Multiplying by this once per sample lowers the level to 1/e after `decaimiento` seconds. A
    // factor of 1 keeps a held partial level, leaving its fade to the envelope.
    factor[k] = parciales[k].decaimiento > 0 ? std::exp(-1.0 / (parciales[k].decaimiento * kRate)) : 1;
  }
  // A steady pitch runs each partial as a two-term recurrence (no sine per sample).
  const bool fijo = vibratoProf == 0 && n.frecuenciaFin == n.frecuencia;
  std::vector<double> coef(parciales.size()), previo(parciales.size()), actual(parciales.size());
  for (std::size_t k = 0; k < parciales.size(); ++k) {
    const double w = kDosPi * n.frecuencia * parciales[k].razon / kRate;
    coef[k] = 2 * std::cos(w);
    // Seeds the recurrence s[i+1] = 2 cos(w) s[i] - s[i-1] with sin(-w) and sin(0), so the first
    // sample of each partial is exactly 0.
    previo[k] = -std::sin(w);
    actual[k] = 0;
  }
  bool armonico = true;
  std::size_t maxH = 1;
  for (const Parcial& p : parciales) {
    // The shared-phase path indexes a table by harmonic number, so one fractional ratio, or one of
    // 64 and up, sends the whole note to the per-partial path.
    armonico = armonico && p.razon >= 1 && p.razon == std::floor(p.razon) && p.razon < 64;
    if (armonico) maxH = std::max(maxH, static_cast<std::size_t>(p.razon));
  }
  // Indexed by harmonic number, with slot 0 unused as a partial. maxH starts at 1, so senos[1]
  // exists even with an empty partial list.
  std::vector<double> senos(maxH + 1, 0);
  double faseComun = 0;
  for (std::size_t i = 0; i < muestras; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double env = EnvolventeAR(t, ataque, n.segundos, liberacion);
    // Matters when a long partial has stretched the buffer past a short release. A 0.5 s Bajo note
    // is sized for 4 s, yet its 0.06 s release falls below 1e-4 about 0.55 s after the note ends.
    if (t > n.segundos && env < 1e-4) {
      out.resize(i);  // the release has died away
      return;
    }
    double v = 0;
    if (fijo) {
      for (std::size_t k = 0; k < parciales.size(); ++k) {
        nivel[k] *= factor[k];
        const double siguiente = coef[k] * actual[k] - previo[k];
        previo[k] = actual[k];
        actual[k] = siguiente;
        // Tested after the level and the recurrence have advanced, so the oscillator stays in
        // step. Partials above 45 % of the sample rate are left out because they would alias or
        // come close to it.
        if (n.frecuencia * parciales[k].razon > kRate * 0.45 || nivel[k] < 1e-5) continue;
        // After the shift above, `previo` holds the value for this sample and `actual` the one for
        // the next.
        v += nivel[k] * previo[k];
      }
    } else if (armonico) {
      // Whole-number partials share one phase: sin(h x) by the Chebyshev recurrence.
      const double f = Frec(n, t, n.segundos) *
                       (1 + vibratoProf * std::sin(kDosPi * vibratoHz * t) * std::min(1.0, t / 0.3));
      // Adding up phase increments, rather than computing f * t, keeps the wave continuous while
      // glide and vibrato change f. The vibrato itself grows in over the first 0.3 s.
      faseComun += kDosPi * f / kRate;
      const double c2 = 2 * std::cos(faseComun);
      senos[0] = 0;
      senos[1] = std::sin(faseComun);
      for (std::size_t h = 2; h < senos.size(); ++h) senos[h] = c2 * senos[h - 1] - senos[h - 2];
      for (std::size_t k = 0; k < parciales.size(); ++k) {
        nivel[k] *= factor[k];
        const auto h = static_cast<std::size_t>(parciales[k].razon);
        if (f * h > kRate * 0.45 || nivel[k] < 1e-5) continue;
        v += nivel[k] * senos[h];
      }
    } else {
      const double f = Frec(n, t, n.segundos) *
                       (1 + vibratoProf * std::sin(kDosPi * vibratoHz * t) * std::min(1.0, t / 0.3));
      for (std::size_t k = 0; k < parciales.size(); ++k) {
        const double fk = f * parciales[k].razon;
        nivel[k] *= factor[k];
        if (fk > kRate * 0.45 || nivel[k] < 1e-5) continue;  // inaudible: skip the sine
        // Each partial needs its own phase here because wrapping a shared one would not suit
        // fractional ratios. A skipped partial keeps its phase and goes on from there if a falling
        // glide brings it back into range.
        fase[k] += kDosPi * fk / kRate;
        v += nivel[k] * std::sin(fase[k]);
      }
    }
    out[i] = static_cast<float>(v * env * n.velocidad);
  }
  // True only when largoMax shortened the tail. Gong always gets here with its 4 s cap unless the
  // release has already ended the note; the fade then runs from 3.6 s to 4 s and the last sample
  // is 0.
  if (total < n.segundos + cola) {
    // Cut short: fade the last stretch so the end is not a step.
    const std::size_t fundido = std::min(muestras, static_cast<std::size_t>(0.4 * kRate));
    for (std::size_t i = 0; i < fundido; ++i) out[muestras - 1 - i] *= static_cast<float>(i) / fundido;
  }
}

// The higher partials decay much faster than the fundamental, which leaves a bright strike
// followed by a plain tone. The ratios are not whole, so a glide takes the per-partial path in
// Aditivo.
void Marimba(const NotaSonora& n, std::vector<float>& out) {
  Aditivo(n, {{1, 1, 0.45}, {3.93, 0.3, 0.09}, {9.6, 0.08, 0.025}}, 0.002, 0.25, 0, 0, out);
}

void Celesta(const NotaSonora& n, std::vector<float>& out) {
  Aditivo(n, {{1, 1, 0.9}, {2, 0.35, 0.45}, {3, 0.12, 0.25}, {4.16, 0.1, 0.12}, {5.43, 0.04, 0.08}}, 0.002, 0.5, 0,
          0, out);
}

void Flauta(const NotaSonora& n, std::vector<float>& out) {
  // Must come first, since Aditivo replaces the contents of `out` and sets its length; the breath
  // noise below is added over that length. The non-zero vibrato rules out the fixed-pitch
  // recurrence.
  Aditivo(n, {{1, 1, 0}, {2, 0.22, 0}, {3, 0.06, 0}}, 0.06, 0.12, 5, 0.004, out);
  Ruido r{n.semilla};
  Biquad aire;
  aire.Ajustar(Biquad::Tipo::PasoBanda, n.frecuencia * 2, 2);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    out[i] += static_cast<float>(0.08 * aire(r()) * EnvolventeAR(t, 0.03, n.segundos, 0.08) * n.velocidad);
  }
}

void Pad(const NotaSonora& n, std::vector<float>& out) {
  std::vector<Parcial> p;
  for (int k = 1; k <= 8; ++k) p.push_back({double(k), 1 / std::pow(k, 1.6), 0});
  std::vector<float> voz;
  out.clear();
  // The two detuned copies sit 0.3 % either side, so at 440 Hz they beat against the centre voice
  // about 1.3 times a second.
  for (double desafino : {1.0, 1.003, 0.997}) {
    NotaSonora v = n;
    v.frecuencia *= desafino;
    // Scaling both ends by the same factor keeps the glide's interval, and keeps a steady note's
    // two pitches equal so Aditivo can still use its recurrence.
    v.frecuenciaFin *= desafino;
    Aditivo(v, p, 0.35, 0.6, 0, 0, voz);
    if (out.size() < voz.size()) out.resize(voz.size(), 0.f);
    for (std::size_t i = 0; i < voz.size(); ++i) out[i] += voz[i] / 3;
  }
}

void Metal(const NotaSonora& n, std::vector<float>& out) {
  const double total = n.segundos + 0.5;
  const auto muestras = static_cast<std::size_t>(total * kRate);
  out.assign(muestras, 0.f);
  // One phase per harmonic; the size has to match the upper limit of the loop over k below.
  std::vector<double> fase(12, 0);
  for (std::size_t i = 0; i < muestras; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double env = EnvolventeAR(t, 0.035, n.segundos, 0.08);
    // Starts 2 % flat, about a third of a semitone, and closes the gap with a 0.03 s time
    // constant.
    const double scoop = 1 - 0.02 * std::exp(-t / 0.03);  // brass lands on the note from below
    const double f = Frec(n, t, n.segundos) * scoop * (1 + 0.003 * std::sin(kDosPi * 5.5 * t) * std::min(1.0, t / 0.4));
    double v = 0;
    for (int k = 1; k <= 12; ++k) {
      const double fk = f * k;
      if (fk > kRate * 0.45) break;
      fase[k - 1] += kDosPi * fk / kRate;
      // The exponent grows with k, so high harmonics arrive late and leave early. At env = 0.5,
      // harmonic 1 is scaled by 0.5^0.95 = 0.52 and harmonic 12 by 0.5^4.8 = 0.04, before the
      // common `env` below.
      v += std::pow(env, 0.6 + 0.35 * k) / k * std::sin(fase[k - 1]);  // brighter as it swells
    }
    out[i] = static_cast<float>(0.8 * v * env * n.velocidad);
  }
}

// An "aah" choir: harmonics shaped by the vowel's formants, three voices slightly apart.
void Coro(const NotaSonora& n, std::vector<float>& out) {
  // Each row is a centre in Hz, a half-width in Hz and a weight. A harmonic on the centre gets the
  // full weight and one a half-width away gets half of it.
  static const double kFormantes[][3] = {{800, 90, 1}, {1150, 100, 0.5}, {2900, 150, 0.12}, {3900, 200, 0.06}};
  out.clear();
  std::vector<float> voz;
  int k = 0;
  for (double desafino : {1.0, 1.004, 0.995}) {
    NotaSonora v = n;
    v.frecuencia *= desafino;
    v.frecuenciaFin *= desafino;
    std::vector<Parcial> p;
    // Harmonics stop below 5000 Hz: a 440 Hz voice has 11. Below about 78 Hz the list reaches
    // harmonic 64, and Aditivo switches to separate phases.
    for (int h = 1; h * v.frecuencia < 5000; ++h) {
      const double fh = h * v.frecuencia;
      // A small floor that keeps harmonics lying between formants from vanishing.
      double g = 0.04 / h;
      for (const auto& f : kFormantes) g += f[2] / (1 + std::pow((fh - f[0]) / f[1], 2));
      p.push_back({double(h), g / std::sqrt(h), 0});
    }
    // `k` counts the voices, giving vibrato rates of 5.2, 5.6 and 6.0 Hz so that they drift
    // against each other.
    Aditivo(v, p, 0.15, 0.3, 5.2 + k++ * 0.4, 0.006, voz);
    if (out.size() < voz.size()) out.resize(voz.size(), 0.f);
    for (std::size_t i = 0; i < voz.size(); ++i) out[i] += voz[i] / 3;
  }
}

void Bajo(const NotaSonora& n, std::vector<float>& out) {
  Aditivo(n, {{1, 1, 0.8}, {2, 0.35, 0.3}, {3, 0.08, 0.15}}, 0.004, 0.06, 0, 0, out);
}

// Karplus-Strong plucked string.
void Pulsada(const NotaSonora& n, std::vector<float>& out) {
  const double total = n.segundos + 1.2;
  const auto muestras = static_cast<std::size_t>(total * kRate);
  // The string is a ring buffer about one period long, in whole samples: 440 Hz gives 100. The
  // minimum of 2 keeps very high pitches from emptying it.
  const auto periodo = std::max<std::size_t>(2, static_cast<std::size_t>(kRate / n.frecuencia));
  std::vector<float> cuerda(periodo);
  Ruido r{n.semilla};
  Biquad suave;
  suave.Ajustar(Biquad::Tipo::PasoBajo, std::min(6000.0, n.frecuencia * 8), 0.7);
  for (auto& c : cuerda) c = static_cast<float>(suave(r()));
  out.assign(muestras, 0.f);
  std::size_t j = 0;
  float anterior = 0;
  for (std::size_t i = 0; i < muestras; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const float actual = cuerda[j];
    // Averaging neighbouring samples dulls the string a little on every trip round the ring, so
    // high harmonics die first, and 0.996 makes the whole tone fade. `anterior` must take the
    // value read, not the damped one.
    cuerda[j] = 0.996f * 0.5f * (actual + anterior);
    anterior = actual;
    j = (j + 1) % periodo;
    const double env = std::min(1.0, t / 0.002) * (t < n.segundos ? 1 : std::exp(-(t - n.segundos) / 0.15));
    out[i] = static_cast<float>(actual * env * n.velocidad);
  }
}

// Percussion: a pitched body falling from `arriba` to `abajo` times its pitch, plus noise.
void Golpe(const NotaSonora& n, double f0, double arriba, double abajo, double caidaTono, double decaimiento,
           double ruido, double ruidoHz, double ruidoDecae, Biquad::Tipo tipoRuido, std::vector<float>& out) {
  // Length comes from the decays alone, not from n.segundos; seven time constants leave about 0.1
  // %.
  const double total = std::max(decaimiento, ruidoDecae) * 7;
  const auto muestras = static_cast<std::size_t>(total * kRate);
  out.assign(muestras, 0.f);
  Ruido r{n.semilla};
  Biquad filtro;
  filtro.Ajustar(tipoRuido, ruidoHz, 0.9);
  double fase = 0;
  for (std::size_t i = 0; i < muestras; ++i) {
    const double t = static_cast<double>(i) / kRate;
    // Bombo starts at 50 * 3.2 = 160 Hz, is near 90 Hz after 0.04 s and settles at 50 Hz.
    const double f = f0 * (abajo + (arriba - abajo) * std::exp(-t / caidaTono));
    fase += kDosPi * f / kRate;
    const double ataque = std::min(1.0, t / 0.001);
    double v = std::sin(fase) * std::exp(-t / decaimiento);
    v += ruido * filtro(r()) * std::exp(-t / ruidoDecae);
    out[i] = static_cast<float>(v * ataque * n.velocidad);
  }
}

double Tono(const NotaSonora& n, double porDefecto) { return n.frecuencia > 0 ? n.frecuencia : porDefecto; }

void Bombo(const NotaSonora& n, std::vector<float>& out) {
  Golpe(n, 50, 3.2, 1, 0.04, 0.22, 0.15, 3000, 0.005, Biquad::Tipo::PasoBajo, out);
}
void Caja(const NotaSonora& n, std::vector<float>& out) {
  Golpe(n, 190, 1.3, 1, 0.02, 0.06, 0.7, 2500, 0.09, Biquad::Tipo::PasoBanda, out);
}
// A 1 Hz body that decays in half a millisecond is practically silent, so what remains is the
// high-passed noise. Maraca works the same way.
void Charles(const NotaSonora& n, std::vector<float>& out) {
  Golpe(n, 1, 1, 1, 1, 0.0005, 0.5, 8000, 0.035, Biquad::Tipo::PasoAlto, out);
}
void Maraca(const NotaSonora& n, std::vector<float>& out) {
  Golpe(n, 1, 1, 1, 1, 0.0005, 0.35, 6000, 0.05, Biquad::Tipo::PasoAlto, out);
}
void Tom(const NotaSonora& n, std::vector<float>& out) {
  Golpe(n, Tono(n, 130), 1.5, 1, 0.05, 0.25, 0.12, 1500, 0.03, Biquad::Tipo::PasoBanda, out);
}
void Madera(const NotaSonora& n, std::vector<float>& out) {
  Golpe(n, Tono(n, 880), 1.05, 1, 0.01, 0.04, 0.1, 2500, 0.01, Biquad::Tipo::PasoBanda, out);
}
void Palmas(const NotaSonora& n, std::vector<float>& out) {
  out.assign(static_cast<std::size_t>(0.4 * kRate), 0.f);
  Ruido r{n.semilla};
  Biquad filtro;
  filtro.Ajustar(Biquad::Tipo::PasoBanda, 1200, 1.2);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    double env = 0;
    // Three bursts 11 ms apart. Taking the maximum rather than the sum keeps overlaps from
    // exceeding 1; the first two fade in 6 ms and the last rings for 70 ms.
    for (double inicio : {0.0, 0.011, 0.022})
      if (t >= inicio) env = std::max(env, std::exp(-(t - inicio) / (inicio < 0.02 ? 0.006 : 0.07)));
    out[i] = static_cast<float>(1.6 * filtro(r()) * env * n.velocidad);
  }
}

// Noise through a resonant band whose centre follows the note's glide (skids, whooshes, wings).
void RuidoBanda(const NotaSonora& n, std::vector<float>& out) {
  const double total = n.segundos + 0.25;
  out.assign(static_cast<std::size_t>(total * kRate), 0.f);
  Ruido r{n.semilla};
  Biquad filtro;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // Retuning costs trigonometry, so it is done every 32 samples, under a millisecond apart.
    // Sample 0 counts, so the filter is set before its first use.
    if (i % 32 == 0) filtro.Ajustar(Biquad::Tipo::PasoBanda, Frec(n, t, n.segundos), 3);
    out[i] = static_cast<float>(2.2 * filtro(r()) * EnvolventeAR(t, 0.04, n.segundos, 0.04) * n.velocidad);
  }
}

void Barrido(const NotaSonora& n, std::vector<float>& out) {
  Aditivo(n, {{1, 1, 0}, {2, 0.15, 0}}, 0.01, 0.03, 0, 0, out);
}

void Pop(const NotaSonora& n, std::vector<float>& out) {
  Golpe(n, Tono(n, 600), 2, 0.6, 0.01, 0.025, 0.9, 3000, 0.018, Biquad::Tipo::PasoBanda, out);
}

void Gong(const NotaSonora& n, std::vector<float>& out) {
  // The partials at 1 and 1.004 beat slowly, 0.8 times a second at 200 Hz, which gives the tone
  // its shimmer.
  Aditivo(n, {{1, 1, 1.6}, {1.004, 0.6, 1.4}, {1.47, 0.5, 1.1}, {2.09, 0.35, 0.8}, {2.56, 0.25, 0.6},
              {3.12, 0.15, 0.45}, {4.2, 0.1, 0.3}},
          0.008, 1.0, 0, 0, out, 4.0);
}

using Render = std::function<void(const NotaSonora&, std::vector<float>&)>;
const std::map<std::string, Render>& Tabla() {
  static const std::map<std::string, Render> tabla = {
      {"marimba", Marimba}, {"celesta", Celesta}, {"flauta", Flauta},   {"pad", Pad},
      {"metal", Metal},     {"coro", Coro},       {"bajo", Bajo},       {"pulsada", Pulsada},
      {"bombo", Bombo},     {"caja", Caja},       {"charles", Charles}, {"maraca", Maraca},
      {"tom", Tom},         {"madera", Madera},   {"palmas", Palmas},   {"ruido", RuidoBanda},
      {"barrido", Barrido}, {"pop", Pop},         {"gong", Gong}};
  return tabla;
}

}  // namespace

bool Tocar(const std::string& instrumento, const NotaSonora& nota, std::vector<float>& out) {
  auto it = Tabla().find(instrumento);
  if (it == Tabla().end()) return false;
  NotaSonora n = nota;
  // Clears both ends together so that no glide starts from zero, which Frec would divide by.
  if (n.frecuencia <= 0) n.frecuencia = n.frecuenciaFin = 0;
  // The names listed here use a fixed pitch or a default from Tono, so 0 is fine for them. The
  // others need a real frequency; Pulsada, for one, divides by it. A new percussion instrument has
  // to be added both here and in Tabla.
  if (n.frecuencia <= 0 && instrumento != "bombo" && instrumento != "caja" && instrumento != "charles" &&
      instrumento != "maraca" && instrumento != "palmas" && instrumento != "tom" && instrumento != "madera" &&
      instrumento != "pop")
    n.frecuencia = n.frecuenciaFin = 440;  // a pitched instrument given a plain hit
  it->second(n, out);
  return true;
}

std::string Instrumentos() {
  std::string out;
  for (const auto& [nombre, render] : Tabla()) out += (out.empty() ? "" : ", ") + nombre;
  return out;
}

}  // namespace kelvora::synth
