// SPDX-License-Identifier: GPL-3.0-or-later
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Instruments.h"

namespace kelvora::synth {
namespace {

// Mixes a note table down to one buffer of samples. Renderizar has Tocar render each note, adds it
// to its track with Sumar, applies tremolo, mixes the tracks by volume, then runs Eco and sets the
// peak level. Loops keep their exact length and wrap tails round to the start; one-off sounds grow
// to hold their tails and are trimmed afterwards.
void Sumar(std::vector<float>& destino, const std::vector<float>& nota, std::size_t desde, bool bucle,
           std::size_t largoBucle, float ganancia) {
  if (bucle) {
    for (std::size_t i = 0; i < nota.size(); ++i) destino[(desde + i) % largoBucle] += nota[i] * ganancia;
    return;
  }
  if (destino.size() < desde + nota.size()) destino.resize(desde + nota.size(), 0.f);
  for (std::size_t i = 0; i < nota.size(); ++i) destino[desde + i] += nota[i] * ganancia;
}

void Eco(std::vector<float>& x, const TablaNotas& t) {
  const auto retardo = static_cast<std::size_t>(t.ecoRetardo * kRate);
  if (retardo == 0 || t.ecoMezcla <= 0) return;
  const double fb = t.ecoRealimentacion;
  if (t.bucle) {
    const std::size_t n = x.size();
    if (retardo >= n) return;
    // The repeats of the end land on the start: iterate the circular echo until it settles.
    std::vector<float> humedo(n, 0.f);
    // Feedback crosses the loop point once per pass, so enough passes are run for it to fall to
    // 1e-4. With fb 0.5 and a delay of half the loop that is ceil(13.3 * 0.5) + 2 = 9.
    const int pasadas = fb > 0 ? std::max(2, static_cast<int>(std::ceil(std::log(1e-4) / std::log(fb) * retardo / n)) + 2) : 2;
    for (int p = 0; p < pasadas; ++p)
      for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + n - retardo) % n;
        humedo[i] = static_cast<float>(x[j] + fb * humedo[j]);
      }
    for (std::size_t i = 0; i < n; ++i) x[i] += static_cast<float>(t.ecoMezcla * humedo[i]);
    return;
  }
  const double repeticiones = fb > 0 ? std::log(1e-3) / std::log(fb) : 1;
  const std::size_t original = x.size();
  // Makes room for the repeats down to a thousandth of the level: about ten delays at fb 0.5.
  x.resize(original + static_cast<std::size_t>(repeticiones * retardo) + retardo, 0.f);
  std::vector<float> humedo(x.size(), 0.f);
  for (std::size_t i = retardo; i < x.size(); ++i) humedo[i] = static_cast<float>(x[i - retardo] + fb * humedo[i - retardo]);
  for (std::size_t i = 0; i < x.size(); ++i) x[i] += static_cast<float>(t.ecoMezcla * humedo[i]);
}

}  // namespace

std::vector<float> Renderizar(const TablaNotas& tabla, std::string* error) {
  const double spb = tabla.SegundosPorPulso();
  const auto largo = static_cast<std::size_t>(std::llround(tabla.Duracion() * kRate));
  std::vector<float> mezcla(largo, 0.f);
  std::vector<float> nota;
  std::uint32_t semilla = 12345;
  for (const Pista& p : tabla.pistas) {
    std::vector<float> pista(largo, 0.f);
    for (const Nota& n : p.notas) {
      // Starts from a constant and changes per note, so repeated hits differ while the whole
      // render stays reproducible.
      semilla = semilla * 2654435761u + 97u;
      NotaSonora sonora{n.frecuencia, n.frecuenciaFin, n.duracion * spb, n.velocidad, semilla};
      if (!Tocar(p.instrumento, sonora, nota)) {
        if (error) *error = "unknown instrument '" + p.instrumento + "' (known: " + Instrumentos() + ")";
        return {};
      }
      Sumar(pista, nota, static_cast<std::size_t>(std::llround(n.inicio * spb * kRate)), tabla.bucle, largo, 1.f);
    }
    if (p.tremoloHz > 0) {
      for (std::size_t i = 0; i < pista.size(); ++i) {
        const double t = static_cast<double>(i % largo) / kRate;
        // The gain starts at 1 and dips to 1 - depth half a cycle later; a depth of 0.7 swings
        // between 1 and 0.3.
        pista[i] *= static_cast<float>(1 - p.tremoloProfundidad * (0.5 - 0.5 * std::cos(2 * std::numbers::pi * p.tremoloHz * t)));
      }
    }
    // Loop tails were already wrapped into `pista`, so a plain sum is right in both modes.
    Sumar(mezcla, pista, 0, false, largo, static_cast<float>(p.volumen));
  }
  Eco(mezcla, tabla);

  if (!tabla.bucle) {
    // Drop the inaudible end of the tails, then close with a short fade.
    float pico = 0;
    for (float v : mezcla) pico = std::max(pico, std::abs(v));
    std::size_t fin = mezcla.size();
    while (fin > 0 && std::abs(mezcla[fin - 1]) < pico * 1e-3f) --fin;
    std::size_t fundido = kRate / 100;
    if (tabla.cola >= 0) {
      const std::size_t tope = largo + static_cast<std::size_t>(tabla.cola * kRate);
      if (fin > tope) {
        fin = tope;
        // A tail cut by `cola` may still be loud, so the fade covers 60 % of it: 0.3 s for a
        // `cola` of 0.5.
        fundido = std::max(fundido, static_cast<std::size_t>(tabla.cola * 0.6 * kRate));
      }
    }
    mezcla.resize(std::max<std::size_t>(fin, 1));
    fundido = std::min(fundido, mezcla.size());
    for (std::size_t i = 0; i < fundido; ++i)
      mezcla[mezcla.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fundido);
  }
  // Measured again because trimming and fading may have changed the peak. A silent mix stays as it
  // is, which avoids dividing by zero.
  float pico = 0;
  for (float v : mezcla) pico = std::max(pico, std::abs(v));
  if (pico > 0)
    for (float& v : mezcla) v *= static_cast<float>(tabla.pico) / pico;
  return mezcla;
}

}  // namespace kelvora::synth
