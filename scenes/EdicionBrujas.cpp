// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenes/EdicionBrujas.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <sstream>

#include <pugixml.hpp>

#include "platform/base/Log.h"
#include "platform/render/Picture.h"
#include "platform/render/PictureLibrary.h"
#include "platform/services/Resources.h"

namespace kelvora::edicion {
namespace {

// Indexed by witch number minus one. Cortar reads this many pictures for a witch, so a larger
// entry needs a further "menu/bruja" picture to go with it.
constexpr int kUltimos[6] = {4, 5, 6, 5, 5, 5};

// ---------------------------------------------------------------- what an element may cover

struct Caja {
  // The box starts inside out, lowest corner at the greatest float and highest at the least, so
  // the first Punto sets both corners. Vacia recognises a box without points by the same sign.
  float x0 = std::numeric_limits<float>::max(), y0 = std::numeric_limits<float>::max();
  float x1 = std::numeric_limits<float>::lowest(), y1 = std::numeric_limits<float>::lowest();
  bool todo = false;  // may cover anything: the whole view box
  bool Vacia() const { return !todo && x0 > x1; }
  void Punto(float x, float y, float margen) {
    x0 = std::min(x0, x - margen);
    y0 = std::min(y0, y - margen);
    x1 = std::max(x1, x + margen);
    y1 = std::max(y1, y + margen);
  }
  void Unir(const Caja& o) {
    todo = todo || o.todo;
    if (!o.Vacia() && !o.todo) {
      Punto(o.x0, o.y0, 0);
      Punto(o.x1, o.y1, 0);
    }
  }
};

float Num(const pugi::xml_node& n, const char* a, float porDefecto = 0) {
  const pugi::xml_attribute at = n.attribute(a);
  // strtod stops at the first character that is no part of a number, so "48px" reads as 48. The
  // default stands in for a missing attribute only; one with no number in it gives 0.
  return at ? static_cast<float>(std::strtod(at.value(), nullptr)) : porDefecto;
}

// The numbers of a list ("10,20 30-4e1"), in order.
std::vector<float> Numeros(const char* s) {
  std::vector<float> out;
  while (*s) {
    if (std::isdigit(static_cast<unsigned char>(*s)) || *s == '-' || *s == '+' || *s == '.') {
      char* fin = nullptr;
      const double v = std::strtod(s, &fin);
      // A lone sign or dot starts no number and strtod does not move, so it is stepped over here;
      // otherwise the loop would never end.
      if (fin == s) {
        ++s;
        continue;
      }
      out.push_back(static_cast<float>(v));
      s = fin;
    } else {
      ++s;
    }
  }
  return out;
}

// A path's points, control points included: the curve stays inside their hull. false for what
// is not followed here (arcs), which then may cover anything.
bool PuntosDeCamino(const char* d, std::vector<std::pair<float, float>>& puntos) {
  // cx, cy is the pen's position and sx, sy the start of the current subpath, where Z takes the
  // pen back to.
  float cx = 0, cy = 0, sx = 0, sy = 0;
  char cmd = 0;
  const char* s = d;
  auto numero = [&](float& v) {
    while (*s && (std::isspace(static_cast<unsigned char>(*s)) || *s == ',')) ++s;
    char* fin = nullptr;
    const double r = std::strtod(s, &fin);
    if (fin == s) return false;
    v = static_cast<float>(r);
    s = fin;
    return true;
  };
  while (*s) {
    while (*s && (std::isspace(static_cast<unsigned char>(*s)) || *s == ',')) ++s;
    if (!*s) break;
    // Without a new letter the last command stays in force, so "L 1 2 3 4" is read as two lines.
    // Coordinates before any command make the path unreadable.
    if (std::isalpha(static_cast<unsigned char>(*s))) cmd = *s++;
    if (cmd == 0) return false;
    const bool rel = std::islower(static_cast<unsigned char>(cmd)) != 0;
    const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(cmd)));
    if (up == 'Z') {
      cx = sx;
      cy = sy;
      continue;
    }
    if (up == 'A') return false;
    if (up == 'H' || up == 'V') {
      float v;
      if (!numero(v)) return false;
      if (up == 'H') cx = rel ? cx + v : v;
      else cy = rel ? cy + v : v;
      puntos.emplace_back(cx, cy);
      continue;
    }
    const int pares = up == 'C' ? 3 : (up == 'Q' || up == 'S') ? 2 : (up == 'M' || up == 'L' || up == 'T') ? 1 : 0;
    if (pares == 0) return false;
    float px = cx, py = cy;
    for (int i = 0; i < pares; ++i) {
      float x, y;
      if (!numero(x) || !numero(y)) return false;
      // Relative pairs are all measured from where the command began, so the pen moves only after
      // the loop. From (10, 10), "c 1 2 3 4 5 6" gives (11, 12), (13, 14) and (15, 16).
      px = rel ? cx + x : x;
      py = rel ? cy + y : y;
      puntos.emplace_back(px, py);
    }
    cx = px;
    cy = py;
    if (up == 'M') {
      sx = cx;
      sy = cy;
      cmd = rel ? 'l' : 'L';  // further pairs after a move are lines
    }
  }
  return true;
}

// The nearest value wins, starting with the element itself. The walk stops before the root, whose
// attributes would not reach a cut group anyway: SvgDeGrupo writes a new root around it.
const char* Heredado(pugi::xml_node n, const char* a) {
  for (; n && std::string(n.name()) != "svg"; n = n.parent())
    if (const pugi::xml_attribute at = n.attribute(a)) return at.value();
  return nullptr;
}

Caja CajaDe(const pugi::xml_node& n) {
  Caja c;
  const std::string tag = n.name();
  // Coordinates are not mapped through transforms here, so a transformed element is taken to cover
  // the whole view box rather than measured wrongly.
  if (n.attribute("transform")) {
    c.todo = true;
    return c;
  }
  if (tag == "g") {
    for (pugi::xml_node h : n.children())
      if (h.type() == pugi::node_element) c.Unir(CajaDe(h));
    return c;
  }
  const char* trazo = Heredado(n, "stroke");
  const char* ancho = Heredado(n, "stroke-width");
  // A stroke lies half on each side of the outline: width 3 adds 1.5 all round, a stroke without a
  // width counts as 1 and adds 0.5, and "none" adds nothing.
  const float m = trazo && std::string(trazo) != "none" ? (ancho ? std::strtof(ancho, nullptr) : 1.f) * 0.5f : 0.f;
  if (tag == "circle") {
    const float r = Num(n, "r");
    // The radius goes in as part of the margin, so one point gives the full square: cx 10, r 4 and
    // stroke width 2 cover x from 5 to 15.
    c.Punto(Num(n, "cx"), Num(n, "cy"), r + m);
  } else if (tag == "ellipse") {
    const float rx = Num(n, "rx"), ry = Num(n, "ry");
    c.Punto(Num(n, "cx") - rx, Num(n, "cy") - ry, m);
    c.Punto(Num(n, "cx") + rx, Num(n, "cy") + ry, m);
  } else if (tag == "rect") {
    c.Punto(Num(n, "x"), Num(n, "y"), m);
    c.Punto(Num(n, "x") + Num(n, "width"), Num(n, "y") + Num(n, "height"), m);
  } else if (tag == "line") {
    c.Punto(Num(n, "x1"), Num(n, "y1"), m);
    c.Punto(Num(n, "x2"), Num(n, "y2"), m);
  } else if (tag == "polygon" || tag == "polyline") {
    const std::vector<float> v = Numeros(n.attribute("points").value());
    // Stopping at i + 1 drops an odd number left at the end of the list, which has no partner to
    // make a point.
    for (size_t i = 0; i + 1 < v.size(); i += 2) c.Punto(v[i], v[i + 1], m);
  } else if (tag == "path") {
    std::vector<std::pair<float, float>> puntos;
    if (!PuntosDeCamino(n.attribute("d").value(), puntos)) c.todo = true;
    for (const auto& [x, y] : puntos) c.Punto(x, y, m);
  } else if (tag == "title" || tag == "desc" || tag == "metadata") {
    // draws nothing
  } else {
    // An element with no measuring rule above, such as text, keeps the whole view box so that
    // nothing of it is cut off.
    c.todo = true;
  }
  return c;
}

// Cortar compares this text between states to tell whether a group changed. The raw format adds no
// indentation, but attribute order still counts as a difference.
std::string Texto(const pugi::xml_node& n) {
  std::ostringstream ss;
  n.print(ss, "", pugi::format_raw);
  return ss.str();
}

std::string Numero(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

// ---------------------------------------------------------------- the witches

struct Cortada {
  BrujaCortada bruja;
  // Holds on to the pictures so that Bruja can register them again without another cut.
  std::vector<std::pair<std::string, platform::PicturePtr>> dibujos;
};

std::optional<std::string> LeerTexto(const std::string& dibujo) {
  std::string ruta;
  if (auto f = platform::Resources::Find("pictures/" + dibujo, {".svg"})) ruta = f->string();
  else ruta = platform::PictureLibrary::Root() + "/" + dibujo + ".svg";
  std::ifstream in(ruta, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Works in three passes: read the states' pictures, merge their groups into one drawing order,
// then walk the states forwards and store a new version where a group's content changes.
Cortada Cortar(int w) {
  Cortada out;
  const int ultimo = UltimoEstado(w);
  std::vector<DibujoSvg> dibujos(static_cast<size_t>(ultimo));
  for (int s = 1; s <= ultimo; ++s) {
    const std::string nombre = DibujoBosque(w, s);
    const std::optional<std::string> texto = LeerTexto(nombre);
    std::string error = "no such picture";
    if (!texto || !LeerDibujo(*texto, dibujos[static_cast<size_t>(s - 1)], &error)) {
      platform::Log::Error("EdicionBrujas: " + nombre + " cannot be cut (" + error + "); that state stays empty");
      dibujos[static_cast<size_t>(s - 1)] = {};
    }
  }
  // One drawing order over every state: a group missing from a later picture keeps its place
  // after the group drawn before it.
  std::vector<std::string> orden;
  // Starting from the last state makes its order the base. If that is cuerpo, vestido, sombrero
  // and an earlier picture has cuerpo, cola, vestido, then cola goes in right after cuerpo.
  for (int s = ultimo; s >= 1; --s) {
    std::string anterior;
    for (const GrupoSvg& g : dibujos[static_cast<size_t>(s - 1)].grupos) {
      if (std::find(orden.begin(), orden.end(), g.id) == orden.end()) {
        auto it = anterior.empty() ? orden.begin() : std::find(orden.begin(), orden.end(), anterior) + 1;
        orden.insert(it, g.id);
      }
      anterior = g.id;
    }
  }
  std::map<std::string, std::pair<std::string, int>> ultimaVersion;  // group -> (content, version)
  for (int s = 1; s <= ultimo; ++s) {
    const DibujoSvg& d = dibujos[static_cast<size_t>(s - 1)];
    std::vector<int> estado;
    for (const GrupoSvg& g : d.grupos) {
      auto it = ultimaVersion.find(g.id);
      // The last version is remembered even through states that lack the group, so one that
      // returns unchanged reuses its index. A group that goes from one look to another and back
      // gets a third version.
      if (it != ultimaVersion.end() && it->second.first == g.contenido) {
        estado.push_back(it->second.second);
        continue;
      }
      VersionGrupo v;
      v.grupo = g.id;
      v.desde = s;
      v.nombre = g.id + "-" + std::to_string(s);
      v.dibujo = "edicion/bruja-" + std::to_string(w) + "/" + v.nombre;
      v.orden = static_cast<int>(std::find(orden.begin(), orden.end(), g.id) - orden.begin());
      const std::string svg = SvgDeGrupo(d, g, &v.tamanno, &v.lugar);
      if (platform::PicturePtr p = platform::Picture::FromSvg(v.dibujo, svg)) out.dibujos.emplace_back(v.dibujo, p);
      const int indice = static_cast<int>(out.bruja.versiones.size());
      out.bruja.versiones.push_back(std::move(v));
      ultimaVersion[g.id] = {g.contenido, indice};
      estado.push_back(indice);
    }
    // Pushed for a state without groups too, so that state s stays at index s - 1.
    out.bruja.estados.push_back(std::move(estado));
  }
  return out;
}

}  // namespace

bool EsReaccion(const std::string& grupo) { return grupo == "destellos"; }

int UltimoEstado(int bruja) { return bruja >= 1 && bruja <= 6 ? kUltimos[bruja - 1] : 0; }

std::string DibujoBosque(int bruja, int estado) {
  return "menu/bruja-" + std::to_string(bruja) + "-" + std::to_string(estado);
}

bool LeerDibujo(const std::string& svg, DibujoSvg& out, std::string* error) {
  auto fallo = [&](const std::string& e) {
    if (error) *error = e;
    return false;
  };
  pugi::xml_document doc;
  if (!doc.load_buffer(svg.data(), svg.size())) return fallo("not XML");
  const pugi::xml_node raiz = doc.child("svg");
  if (!raiz) return fallo("no <svg>");
  const std::vector<float> vista = Numeros(raiz.attribute("viewBox").value());
  out = {};
  out.ancho = Num(raiz, "width");
  out.alto = Num(raiz, "height");
  // Sizes must be above zero because SvgDeGrupo divides by them to get the units per pixel.
  if (vista.size() != 4 || vista[2] <= 0 || vista[3] <= 0 || out.ancho <= 0 || out.alto <= 0)
    return fallo("no view box or size");
  out.vx = vista[0];
  out.vy = vista[1];
  out.vw = vista[2];
  out.vh = vista[3];
  int sueltos = 0;
  for (pugi::xml_node n : raiz.children()) {
    if (n.type() != pugi::node_element) continue;
    const bool grupo = std::string(n.name()) == "g" && n.attribute("id");
    GrupoSvg g;
    // Loose elements are numbered within their own picture, "#0", "#1" and so on, and that number
    // is what matches them between states. Adding one before the others shifts the names of those
    // after it.
    g.id = grupo ? n.attribute("id").value() : "#" + std::to_string(sueltos++);
    Caja caja;
    if (grupo) {
      for (pugi::xml_attribute a : n.attributes())
        if (std::string(a.name()) != "id") caja.todo = true;  // its own style or transform: kept whole
      for (pugi::xml_node h : n.children())
        if (h.type() == pugi::node_element) {
          g.contenido += Texto(h);
          caja.Unir(CajaDe(h));
        }
      // With a box that may cover anything, the whole element is kept, its own tag included, so
      // the group's attributes still act on its children.
      if (caja.todo) g.contenido = Texto(n);
    } else {
      g.contenido = Texto(n);
      caja = CajaDe(n);
    }
    if (caja.Vacia()) continue;  // draws nothing
    if (caja.todo) {
      caja = {};
      caja.Punto(out.vx, out.vy, 0);
      caja.Punto(out.vx + out.vw, out.vy + out.vh, 0);
    }
    g.x0 = std::max(caja.x0, out.vx);
    g.y0 = std::max(caja.y0, out.vy);
    g.x1 = std::min(caja.x1, out.vx + out.vw);
    g.y1 = std::min(caja.y1, out.vy + out.vh);
    if (g.x0 >= g.x1 || g.y0 >= g.y1) continue;  // wholly outside the picture
    out.grupos.push_back(std::move(g));
  }
  return true;
}

std::string SvgDeGrupo(const DibujoSvg& d, const GrupoSvg& g, platform::Vector2* tamanno, platform::Vector2* lugar) {
  // View-box units per reference pixel: the cut keeps to whole pixels of the whole picture.
  const float px = d.vw / d.ancho, py = d.vh / d.alto;
  // Rounds the box outwards to whole pixels. With 2 units per pixel and vx 0, a box from 5 to 9
  // becomes 4 to 10, which is 3 pixels. The 1e-3 keeps float error from adding a pixel when an
  // edge is already on a boundary.
  const float x0 = d.vx + std::floor((g.x0 - d.vx) / px + 1e-3f) * px;
  const float y0 = d.vy + std::floor((g.y0 - d.vy) / py + 1e-3f) * py;
  const float x1 = std::min(d.vx + d.vw, d.vx + std::ceil((g.x1 - d.vx) / px - 1e-3f) * px);
  const float y1 = std::min(d.vy + d.vh, d.vy + std::ceil((g.y1 - d.vy) / py - 1e-3f) * py);
  const float ancho = std::round((x1 - x0) / px), alto = std::round((y1 - y0) / py);
  const float porUnidad = platform::Picture::PixelsPerUnit;
  if (tamanno) *tamanno = {ancho / porUnidad, alto / porUnidad};
  if (lugar)
    *lugar = {((x0 + x1) * 0.5f - (d.vx + d.vw * 0.5f)) / px / porUnidad,
              ((d.vy + d.vh * 0.5f) - (y0 + y1) * 0.5f) / py / porUnidad};
  // The view box keeps the picture's own coordinates, so the content goes in unchanged and only
  // the window onto it is smaller.
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Numero(ancho) + "\" height=\"" + Numero(alto) +
         "\" viewBox=\"" + Numero(x0) + " " + Numero(y0) + " " + Numero(x1 - x0) + " " + Numero(y1 - y0) + "\">" +
         g.contenido + "</svg>";
}

const BrujaCortada& Bruja(int bruja) {
  // Callers keep the returned reference while other witches are cut; map entries do not move when
  // new ones are added, so it stays valid.
  static std::map<int, Cortada> cortadas;
  static const Cortada vacia;
  if (UltimoEstado(bruja) == 0) return vacia.bruja;
  auto it = cortadas.find(bruja);
  if (it == cortadas.end()) it = cortadas.emplace(bruja, Cortar(bruja)).first;
  // The library may have been cleared since: the same pictures (and their rasters) go back in.
  for (const auto& [nombre, dibujo] : it->second.dibujos) platform::PictureLibrary::Register(nombre, dibujo);
  return it->second.bruja;
}

std::vector<int> Cambio(int bruja, int estado) {
  std::vector<int> out;
  // The last state is refused because the comparison needs the one after it: for witch 1, state 3
  // compares indexes 2 and 3, the last there are.
  if (estado < 1 || estado >= UltimoEstado(bruja)) return out;
  const BrujaCortada& b = Bruja(bruja);
  const std::vector<int>& antes = b.estados[static_cast<size_t>(estado - 1)];
  const std::vector<int>& despues = b.estados[static_cast<size_t>(estado)];
  // Against an empty state, nearly all of the other's groups would look like new parts, so no
  // change is given.
  if (antes.empty() || despues.empty()) return out;
  // Walking the later state gives the parts in its drawing order. A group that merely disappears
  // is not reported, as there is nothing to place.
  for (int v : despues)
    if (std::find(antes.begin(), antes.end(), v) == antes.end() && !EsReaccion(b.versiones[static_cast<size_t>(v)].grupo))
      out.push_back(v);
  return out;
}

}  // namespace kelvora::edicion
