// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DefinicionesJuego.h"

#include <array>

#include "core/Formas.h"
#include "core/KelvoraManager.h"
#include "platform/render/Palette.h"

namespace kelvora {
namespace {

// Callers here pass 0 to kIdiomasVoz - 1; the same index picks the language's entry in the clip
// and feminine arrays.
const char* Voz(int i) { return kCodigosVoz[static_cast<std::size_t>(i)].data(); }

// What a word says aloud is its caption: the display key as the strings file translates it into
// each voice language, so the picture's caption and its voice never name it differently.
struct Palabra {
  const char* slug;     // file-name part of pictures and clips
  const char* clave;    // display key (Spanish text)
  // Indexed by voice language, because a noun's gender can differ between them: "Elipse" is not
  // feminine in the first and is in the other two.
  std::array<bool, kIdiomasVoz> femenino;
};

// Row order matters: kAnimales is matched to it by index, so a shape added or moved here needs the
// same change there. An array with too few rows still compiles, but its last entries hold null
// pointers that cannot be turned into strings.
constexpr std::array<Palabra, kNumeroFormas> kFormas = {{
    {"cuadrado", "Cuadrado", {false, false, false}},
    {"triangulo", "Triángulo", {false, false, false}},
    {"circulo", "Círculo", {false, false, false}},
    {"elipse", "Elipse", {false, true, true}},
    {"rectangulo", "Rectángulo", {false, false, false}},
    {"rombo", "Rombo", {false, false, false}},
    {"trapecio", "Trapecio", {false, false, false}},
    {"pentagono", "Pentágono", {false, false, false}},
}};

constexpr std::array<Palabra, kNumeroNumeros> kNumeros = {{
    {"0", "Cero", {false, false, false}},
    {"1", "Uno", {false, false, false}},
    {"2", "Dos", {false, false, false}},
    {"3", "Tres", {false, false, false}},
    {"4", "Cuatro", {false, false, false}},
}};

// Each animal is drawn on the outline of the shape with the same index.
constexpr std::array<Palabra, kNumeroFormas> kAnimales = {{
    {"gato", "Gato", {false, false, false}},
    {"pollito", "Pollito", {false, false, false}},
    {"mariquita", "Mariquita", {false, true, true}},
    {"raton", "Ratón", {false, false, false}},
    {"perro", "Perro", {false, false, false}},
    {"pez", "Pez", {false, false, false}},
    {"tortuga", "Tortuga", {false, true, true}},
    {"buho", "Búho", {false, false, false}},
}};

struct ColorJuego {
  const char* slug;
  const char* nombre;  // display key, said as its caption
  // The feminine form said after a feminine noun; it has no caption. nullptr: same as the plain form.
  std::array<const char*, kIdiomasVoz> femenino;
};

// Names and voices of the eight game colours; the colours themselves are the palette's.
constexpr std::array<ColorJuego, kNumeroColores> kColores = {{
    {"rojo", "Rojo", {nullptr, "roja", "vermella"}},
    {"azul", "Azul", {nullptr, nullptr, "blava"}},
    {"amarillo", "Amarillo", {nullptr, "amarilla", "groga"}},
    {"verde", "Verde", {nullptr, nullptr, "verda"}},
    {"naranja", "Naranja", {nullptr, nullptr, nullptr}},
    {"morado", "Morado", {nullptr, "morada", nullptr}},
    {"rosa", "Rosa", {nullptr, nullptr, nullptr}},
    {"marron", "Marrón", {nullptr, nullptr, nullptr}},
}};

// The instructions a child must follow, said aloud from their captions: the exercises' orders,
// the age question and the locked-character messages.
struct Consigna {
  const char* slug;
  const char* clave;
};
constexpr std::array<Consigna, 9> kConsignas = {{
    {"girar", "Toca las piezas para girarlas"},
    {"colocar", "Lleva cada pieza a su sitio"},
    {"cuantos", "¿Cuántos son?"},
    {"falta", "¿Qué número falta?"},
    {"edad", "¿Cuántos años tienes?"},
    {"personaje-libre", "¡Ya puedes jugar con este personaje!"},
    {"personaje-1", "Ayuda a la primera bruja para jugar con Peque"},
    {"personaje-2", "Ayuda a la segunda bruja para jugar con Mamá"},
    {"personaje-3", "Ayuda a la tercera bruja para jugar con Papá"},
}};

// Clip("es", "color-rojo-f") gives "voz/es/color-rojo-f".
std::string Clip(const char* idioma, const std::string& nombre) {
  return std::string("voz/") + idioma + "/" + nombre;
}

// Keeps the table's order, so row i becomes element i. For "cuadrado" with "formas" and "forma-"
// the sprite is "formas/cuadrado" and the "es" clip "voz/es/forma-cuadrado".
template <std::size_t N>
std::vector<ShapeDefinition> Tabla(const std::array<Palabra, N>& palabras, const char* carpeta,
                                   const char* prefijoClip) {
  std::vector<ShapeDefinition> out;
  for (const Palabra& p : palabras) {
    ShapeDefinition d;
    d._sprite = std::string(carpeta) + "/" + p.slug;
    d._name = p.clave;
    for (int i = 0; i < kIdiomasVoz; ++i) {
      d._clips[i] = Clip(Voz(i), std::string(prefijoClip) + p.slug);
      d._female[i] = p.femenino[i];
    }
    out.push_back(std::move(d));
  }
  return out;
}

// Appends to out, one phrase per word and voice language. The clip name is formed exactly as in
// Tabla; the two must change together or a definition would name a clip that no phrase describes.
template <std::size_t N>
void Frases(std::vector<FraseVoz>& out, const std::array<Palabra, N>& palabras, const char* prefijoClip) {
  for (const Palabra& p : palabras)
    for (int i = 0; i < kIdiomasVoz; ++i)
      out.push_back({Clip(Voz(i), std::string(prefijoClip) + p.slug), Voz(i), p.clave, {}});
}

}  // namespace

std::vector<ShapeDefinition> DefinicionesJuego::Formas() { return Tabla(kFormas, "formas", "forma-"); }
std::vector<ShapeDefinition> DefinicionesJuego::Numeros() { return Tabla(kNumeros, "numeros", "numero-"); }
std::vector<ShapeDefinition> DefinicionesJuego::Animales() {
  return Tabla(kAnimales, "animales", "animal-");
}

std::vector<ColorDefinition> DefinicionesJuego::Colores() {
  std::vector<ColorDefinition> out;
  for (std::size_t i = 0; i < kColores.size(); ++i) {
    const ColorJuego& c = kColores[i];
    ColorDefinition d;
    d.nombre = c.nombre;
    // Row i takes palette entry i, so reordering kColores without the palette would give names to
    // the wrong colours.
    d._color = platform::Palette::GameColors[i];
    d._name = c.nombre;
    for (int v = 0; v < kIdiomasVoz; ++v) {
      d._clips[v] = Clip(Voz(v), std::string("color-") + c.slug);
      // Without a feminine form the entry stays empty, which stands for the plain clip. "azul"
      // gets a feminine clip only for the third language.
      if (c.femenino[v]) d._femaleClips[v] = Clip(Voz(v), std::string("color-") + c.slug + "-f");
    }
    out.push_back(std::move(d));
  }
  return out;
}

std::vector<std::string> DefinicionesJuego::NombresFormas() {
  std::vector<std::string> out;
  for (const Palabra& p : kFormas) out.emplace_back(p.slug);
  return out;
}

// Pieces count from 0: the first of four for "cuadrado" is "piezas/cuadrado-4-0".
std::string DefinicionesJuego::NombrePieza(const std::string& forma, int piezas, int pieza) {
  return "piezas/" + forma + "-" + std::to_string(piezas) + "-" + std::to_string(pieza);
}

// Names run shape by shape, so piece p of shape f sits at f * piezas + p; with 4 pieces, piece 1
// of shape 2 is element 9.
std::vector<std::string> DefinicionesJuego::Piezas(int piezas) {
  std::vector<std::string> out;
  for (const Palabra& f : kFormas)
    for (int p = 0; p < piezas; ++p) out.push_back(NombrePieza(f.slug, piezas, p));
  return out;
}

void DefinicionesJuego::Asignar(KelvoraManagerDef& gm) {
  gm.DefinicionColores = Colores();
  gm.DefinicionFormas = Formas();
  gm.DefinicionFormasAnimal = Animales();
  gm.DefinicionNumeros = Numeros();
  gm.Piezas2 = Piezas(2);
  gm.Piezas4 = Piezas(4);
  gm.Piezas6 = Piezas(6);
}

std::string DefinicionesJuego::ClaveFormaYColor(int forma, int color) {
  if (forma < 0 || forma >= kNumeroFormas || color < 0 || color >= kNumeroColores) return {};
  const Palabra& f = kFormas[static_cast<std::size_t>(forma)];
  const ColorJuego& c = kColores[static_cast<std::size_t>(color)];
  constexpr std::size_t kEs = 1;  // the keys are Spanish text
  std::string adjetivo = f.femenino[kEs] && c.femenino[kEs] ? c.femenino[kEs] : c.nombre;
  // The colour's key starts with a capital (ASCII in every Spanish colour name).
  if (!adjetivo.empty() && adjetivo[0] >= 'A' && adjetivo[0] <= 'Z') adjetivo[0] = static_cast<char>(adjetivo[0] - 'A' + 'a');
  return std::string(f.clave) + " " + adjetivo;
}

std::string DefinicionesJuego::ClipConsigna(std::string_view clave, std::string_view idioma) {
  for (const Consigna& c : kConsignas)
    if (clave == c.clave) return Clip(std::string(idioma).c_str(), std::string("consigna-") + c.slug);
  return {};
}

std::vector<FraseVoz> DefinicionesJuego::FrasesVoz() {
  std::vector<FraseVoz> out;
  for (const Consigna& c : kConsignas)
    for (int i = 0; i < kIdiomasVoz; ++i) out.push_back({Clip(Voz(i), std::string("consigna-") + c.slug), Voz(i), c.clave, {}});
  Frases(out, kFormas, "forma-");
  Frases(out, kNumeros, "numero-");
  Frases(out, kAnimales, "animal-");
  for (const ColorJuego& c : kColores)
    for (int i = 0; i < kIdiomasVoz; ++i) {
      out.push_back({Clip(Voz(i), std::string("color-") + c.slug), Voz(i), c.nombre, {}});
      if (c.femenino[i])
        out.push_back({Clip(Voz(i), std::string("color-") + c.slug + "-f"), Voz(i), {}, c.femenino[i]});
    }
  return out;
}

}  // namespace kelvora
