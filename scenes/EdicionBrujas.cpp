#include "scenes/EdicionBrujas.h"

#include <map>

namespace kelvora::edicion {
namespace {

// A part kind: its picture (per witch when `propia`), size, place and drawing order.
struct Tipo {
  const char* dibujo;
  bool propia;
  platform::Vector2 tamanno, lugar;
  int orden;
  bool espejo = false;
};

const std::map<std::string, Tipo>& Tipos() {
  static const std::map<std::string, Tipo> tipos = {
      {"capa", {"capa", true, {2.0f, 2.4f}, {0, -0.45f}, 1}},
      {"escoba", {"escoba", false, {0.8f, 2.9f}, {0.95f, -0.45f}, 4}},
      {"medias", {"medias", true, {0.54f, 0.62f}, {0, -1.35f}, 6}},
      {"zapato-i", {"zapato", true, {0.6f, 0.4f}, {-0.235f, -1.55f}, 7}},
      {"zapato-d", {"zapato", true, {0.6f, 0.4f}, {0.235f, -1.55f}, 7, true}},
      {"vestido", {"vestido", true, {1.6f, 1.8f}, {0, -0.4f}, 8}},
      {"cinturon", {"cinturon", false, {1.1f, 0.34f}, {0, -0.1f}, 9}},
      {"collar", {"collar", false, {0.7f, 0.4f}, {0, 0.28f}, 10}},
      {"bufanda", {"bufanda", true, {1.0f, 0.6f}, {0, 0.3f}, 11}},
      {"luna", {"luna", false, {0.35f, 0.37f}, {0.28f, 0.02f}, 12}},
      {"libro", {"libro", false, {0.7f, 0.62f}, {-0.85f, -0.6f}, 13}},
      {"varita", {"varita", false, {0.5f, 1.2f}, {-0.85f, 0.15f}, 13}},
      {"gafas", {"gafas", false, {0.75f, 0.3f}, {0, 0.82f}, 14}},
      {"sombrero", {"sombrero", true, {2.0f, 1.6f}, {0.05f, 1.55f}, 16}},
      {"estrella", {"estrella", false, {0.6f, 0.6f}, {0.1f, 1.5f}, 17}},
      {"lazo", {"lazo", true, {0.6f, 0.45f}, {-0.4f, 1.12f}, 17}},
      {"gato", {"gato", false, {1.0f, 1.0f}, {-1.3f, -1.4f}, 18}},
      {"buho", {"buho", false, {0.8f, 0.9f}, {0.62f, 0.55f}, 18}},
      {"caldero", {"caldero", false, {1.0f, 0.9f}, {1.45f, -1.35f}, 18}},
  };
  return tipos;
}

using Lista = std::vector<std::vector<const char*>>;

const Lista& Cambios(int bruja) {
  static const std::map<int, Lista> cambios = {
      {1, {{"vestido", "zapato-i", "zapato-d"}, {"sombrero", "cinturon", "collar"}, {"capa", "escoba", "varita", "estrella"}}},
      {2,
       {{"vestido", "medias", "zapato-i", "zapato-d"},
        {"sombrero", "bufanda", "cinturon"},
        {"capa", "lazo", "libro"},
        {"escoba", "gato", "estrella", "varita"}}},
      {3,
       {{"vestido", "zapato-i", "zapato-d"},
        {"sombrero", "cinturon", "collar"},
        {"bufanda", "gafas", "libro"},
        {"capa", "caldero", "lazo"},
        {"escoba", "buho", "varita", "estrella", "luna"}}},
      {4,
       {{"vestido", "medias", "zapato-i", "zapato-d"},
        {"sombrero", "collar", "cinturon"},
        {"capa", "gafas", "libro", "gato"},
        {"escoba", "varita", "estrella", "buho", "luna", "lazo"}}},
      {5,
       {{"vestido", "zapato-i", "zapato-d"},
        {"sombrero", "bufanda", "lazo", "cinturon"},
        {"capa", "caldero", "collar"},
        {"escoba", "varita", "estrella", "gato", "luna"}}},
      {6,
       {{"vestido", "medias", "zapato-i", "zapato-d", "cinturon"},
        {"sombrero", "collar", "gafas"},
        {"capa", "libro", "buho"},
        {"escoba", "varita", "estrella", "caldero", "luna"}}},
  };
  static const Lista vacia;
  auto it = cambios.find(bruja);
  return it == cambios.end() ? vacia : it->second;
}

}  // namespace

int UltimoEstado(int bruja) { return static_cast<int>(Cambios(bruja).size()) + 1; }

std::vector<PiezaBruja> Cambio(int bruja, int estado) {
  std::vector<PiezaBruja> out;
  const Lista& lista = Cambios(bruja);
  if (estado < 1 || estado > static_cast<int>(lista.size())) return out;
  for (const char* nombre : lista[static_cast<size_t>(estado - 1)]) {
    const Tipo& t = Tipos().at(nombre);
    const std::string dibujo = t.propia ? "edicion/bruja-" + std::to_string(bruja) + "-" + t.dibujo
                                        : std::string("edicion/") + t.dibujo;
    out.push_back({nombre, dibujo, t.tamanno, t.lugar, t.orden, t.espejo});
  }
  return out;
}

std::string DibujoBase(int bruja) { return "edicion/bruja-" + std::to_string(bruja); }

}  // namespace kelvora::edicion
