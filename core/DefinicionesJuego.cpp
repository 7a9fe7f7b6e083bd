#include "core/DefinicionesJuego.h"

#include <array>

#include "core/KelvoraManager.h"
#include "platform/render/Palette.h"

namespace kelvora {
namespace {

const char* Voz(int i) { return kCodigosVoz[static_cast<std::size_t>(i)].data(); }

struct Palabra {
  const char* slug;     // file-name part of pictures and clips
  const char* clave;    // display key (Spanish text)
  std::array<const char*, kIdiomasVoz> dicho;     // spoken, by voice language
  std::array<bool, kIdiomasVoz> femenino;
};

constexpr std::array<Palabra, 8> kFormas = {{
    {"cuadrado", "Cuadrado", {"square", "cuadrado", "quadrat"}, {false, false, false}},
    {"triangulo", "Triángulo", {"triangle", "triángulo", "triangle"}, {false, false, false}},
    {"circulo", "Círculo", {"circle", "círculo", "cercle"}, {false, false, false}},
    {"elipse", "Elipse", {"ellipse", "elipse", "el·lipse"}, {false, true, true}},
    {"rectangulo", "Rectángulo", {"rectangle", "rectángulo", "rectangle"}, {false, false, false}},
    {"rombo", "Rombo", {"rhombus", "rombo", "rombe"}, {false, false, false}},
    {"trapecio", "Trapecio", {"trapezium", "trapecio", "trapezi"}, {false, false, false}},
    {"pentagono", "Pentágono", {"pentagon", "pentágono", "pentàgon"}, {false, false, false}},
}};

constexpr std::array<Palabra, 5> kNumeros = {{
    {"0", "Cero", {"zero", "cero", "zero"}, {false, false, false}},
    {"1", "Uno", {"one", "uno", "u"}, {false, false, false}},
    {"2", "Dos", {"two", "dos", "dos"}, {false, false, false}},
    {"3", "Tres", {"three", "tres", "tres"}, {false, false, false}},
    {"4", "Cuatro", {"four", "cuatro", "quatre"}, {false, false, false}},
}};

// Each animal is drawn on the outline of the shape with the same index.
constexpr std::array<Palabra, 8> kAnimales = {{
    {"gato", "Gato", {"cat", "gato", "gat"}, {false, false, false}},
    {"pollito", "Pollito", {"chick", "pollito", "pollet"}, {false, false, false}},
    {"mariquita", "Mariquita", {"ladybird", "mariquita", "marieta"}, {false, true, true}},
    {"raton", "Ratón", {"mouse", "ratón", "ratolí"}, {false, false, false}},
    {"perro", "Perro", {"dog", "perro", "gos"}, {false, false, false}},
    {"pez", "Pez", {"fish", "pez", "peix"}, {false, false, false}},
    {"tortuga", "Tortuga", {"turtle", "tortuga", "tortuga"}, {false, true, true}},
    {"buho", "Búho", {"owl", "búho", "mussol"}, {false, false, false}},
}};

struct ColorJuego {
  const char* slug;
  const char* nombre;
  std::array<const char*, kIdiomasVoz> dicho;
  std::array<const char*, kIdiomasVoz> femenino;  // nullptr: same as the plain form
};

// Names and voices of the eight game colours; the colours themselves are the palette's.
constexpr std::array<ColorJuego, 8> kColores = {{
    {"rojo", "Rojo", {"red", "rojo", "vermell"}, {nullptr, "roja", "vermella"}},
    {"azul", "Azul", {"blue", "azul", "blau"}, {nullptr, nullptr, "blava"}},
    {"amarillo", "Amarillo", {"yellow", "amarillo", "groc"}, {nullptr, "amarilla", "groga"}},
    {"verde", "Verde", {"green", "verde", "verd"}, {nullptr, nullptr, "verda"}},
    {"naranja", "Naranja", {"orange", "naranja", "taronja"}, {nullptr, nullptr, nullptr}},
    {"morado", "Morado", {"purple", "morado", "lila"}, {nullptr, "morada", nullptr}},
    {"rosa", "Rosa", {"pink", "rosa", "rosa"}, {nullptr, nullptr, nullptr}},
    {"marron", "Marrón", {"brown", "marrón", "marró"}, {nullptr, nullptr, nullptr}},
}};

std::string Clip(const char* idioma, const std::string& nombre) {
  return std::string("voz/") + idioma + "/" + nombre;
}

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

template <std::size_t N>
void Frases(std::vector<FraseVoz>& out, const std::array<Palabra, N>& palabras, const char* prefijoClip) {
  for (const Palabra& p : palabras)
    for (int i = 0; i < kIdiomasVoz; ++i)
      out.push_back({Clip(Voz(i), std::string(prefijoClip) + p.slug), Voz(i), p.dicho[i]});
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
    d._color = platform::Palette::GameColors[i];
    d._name = c.nombre;
    for (int v = 0; v < kIdiomasVoz; ++v) {
      d._clips[v] = Clip(Voz(v), std::string("color-") + c.slug);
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

std::string DefinicionesJuego::NombrePieza(const std::string& forma, int piezas, int pieza) {
  return "piezas/" + forma + "-" + std::to_string(piezas) + "-" + std::to_string(pieza);
}

std::vector<std::string> DefinicionesJuego::Piezas(int piezas) {
  std::vector<std::string> out;
  for (const Palabra& f : kFormas)
    for (int p = 0; p < piezas; ++p) out.push_back(NombrePieza(f.slug, piezas, p));
  return out;
}

void DefinicionesJuego::Asignar(KelvoraManager& gm) {
  gm.DefinicionColores = Colores();
  gm.DefinicionFormas = Formas();
  gm.DefinicionFormasAnimal = Animales();
  gm.DefinicionNumeros = Numeros();
  gm.Piezas2 = Piezas(2);
  gm.Piezas4 = Piezas(4);
  gm.Piezas6 = Piezas(6);
}

std::vector<FraseVoz> DefinicionesJuego::FrasesVoz() {
  std::vector<FraseVoz> out;
  Frases(out, kFormas, "forma-");
  Frases(out, kNumeros, "numero-");
  Frases(out, kAnimales, "animal-");
  for (const ColorJuego& c : kColores)
    for (int i = 0; i < kIdiomasVoz; ++i) {
      out.push_back({Clip(Voz(i), std::string("color-") + c.slug), Voz(i), c.dicho[i]});
      if (c.femenino[i])
        out.push_back({Clip(Voz(i), std::string("color-") + c.slug + "-f"), Voz(i), c.femenino[i]});
    }
  return out;
}

}  // namespace kelvora
