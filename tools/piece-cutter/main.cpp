// SPDX-License-Identifier: GPL-3.0-or-later
// piece-cutter: cuts each shape picture into the puzzle pieces of the tile exercise.
//
//   piece-cutter <shapes-dir> <out-dir> <shape>...
//
// For every <shape> (in shape-index order) it reads <shapes-dir>/<shape>.svg and writes
// <out-dir>/<shape>-<k>-<p>.svg for k = 2, 4, 6 and p = 0 .. k-1. The cut is a grid over the
// picture's view box (2: two columns; 4: 2 x 2; 6: 3 columns x 2 rows), pieces numbered row by
// row from the top left. Each piece keeps the whole drawing and narrows the view box to its cell,
// so it needs no clipping support from the rasterizer.
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

namespace {

constexpr double kEscala = 2;

struct Caja {
  double x = 0, y = 0, w = 0, h = 0;
};

bool LeerCaja(const pugi::xml_node& svg, Caja& caja) {
  std::istringstream in(svg.attribute("viewBox").value());
  if (in >> caja.x >> caja.y >> caja.w >> caja.h && caja.w > 0 && caja.h > 0) return true;
  caja = {0, 0, svg.attribute("width").as_double(), svg.attribute("height").as_double()};
  return caja.w > 0 && caja.h > 0;
}

std::string Numero(double v) {
  std::ostringstream out;
  out.precision(6);
  out << v;
  return out.str();
}

bool Cortar(const std::filesystem::path& origen, const std::filesystem::path& destino,
            const std::string& forma) {
  pugi::xml_document doc;
  if (auto r = doc.load_file(origen.c_str()); !r) {
    std::fprintf(stderr, "piece-cutter: %s: %s\n", origen.c_str(), r.description());
    return false;
  }
  pugi::xml_node svg = doc.document_element();
  Caja caja;
  if (std::string(svg.name()) != "svg" || !LeerCaja(svg, caja)) {
    std::fprintf(stderr, "piece-cutter: %s has no <svg> root with a size\n", origen.c_str());
    return false;
  }
  struct Corte {
    int piezas, columnas, filas;
  };
  for (Corte corte : {Corte{2, 2, 1}, Corte{4, 2, 2}, Corte{6, 3, 2}}) {
    const double cw = caja.w / corte.columnas, ch = caja.h / corte.filas;
    for (int p = 0; p < corte.piezas; ++p) {
      const Caja celda{caja.x + (p % corte.columnas) * cw, caja.y + (p / corte.columnas) * ch, cw, ch};
      pugi::xml_document pieza;
      pieza.append_child(pugi::node_comment)
          .set_value((" piece " + std::to_string(p) + " of " + std::to_string(corte.piezas) +
                      " cut from " + forma + ".svg by piece-cutter; do not edit ").c_str());
      pugi::xml_node raiz = pieza.append_child("svg");
      raiz.append_attribute("xmlns") = "http://www.w3.org/2000/svg";
      // Drawn at twice the shape's size: the tiles show the picture large.
      raiz.append_attribute("width") = Numero(celda.w * kEscala).c_str();
      raiz.append_attribute("height") = Numero(celda.h * kEscala).c_str();
      raiz.append_attribute("viewBox") = (Numero(celda.x) + " " + Numero(celda.y) + " " +
                                          Numero(celda.w) + " " + Numero(celda.h)).c_str();
      for (pugi::xml_node hijo : svg.children())
        if (hijo.type() == pugi::node_element) raiz.append_copy(hijo);
      const auto archivo = destino / (forma + "-" + std::to_string(corte.piezas) + "-" +
                                      std::to_string(p) + ".svg");
      if (!pieza.save_file(archivo.c_str(), "  ")) {
        std::fprintf(stderr, "piece-cutter: cannot write %s\n", archivo.c_str());
        return false;
      }
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: piece-cutter <shapes-dir> <out-dir> <shape>...\n");
    return 2;
  }
  const std::filesystem::path origen = argv[1], destino = argv[2];
  std::error_code ec;
  std::filesystem::create_directories(destino, ec);
  if (ec) {
    std::fprintf(stderr, "piece-cutter: cannot create %s: %s\n", destino.c_str(), ec.message().c_str());
    return 1;
  }
  for (int i = 3; i < argc; ++i)
    if (!Cortar(origen / (std::string(argv[i]) + ".svg"), destino, argv[i])) return 1;
  return 0;
}
