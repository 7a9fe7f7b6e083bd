// SPDX-License-Identifier: GPL-3.0-or-later
// The credits name every library the game program links.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "menus/ListaCreditos.h"
#include "platform/services/Resources.h"

namespace {

// Takes the list of libraries from the built program itself, so a newly linked one fails here
// until the credits name it. It needs objdump and a finished build.
TEST(CreditsLink, EveryLinkedLibraryIsNamedWithItsLicence) {
  kelvora::platform::Resources::UseSourceTree(KELVORA_SOURCE_DIR, std::string(KELVORA_BINARY_DIR) + "/generated");
  const kelvora::ListaCreditos lista = kelvora::ListaCreditos::Cargar();
  EXPECT_EQ(lista.juego, "Kelvora");
  ASSERT_FALSE(lista.bibliotecas.empty());
  for (const auto& grupo : {lista.bibliotecas, lista.fuentes, lista.voces}) {
    ASSERT_FALSE(grupo.empty());
    for (const kelvora::Credito& c : grupo) {
      EXPECT_FALSE(c.nombre.empty());
      EXPECT_FALSE(c.licencia.empty()) << c.nombre;
    }
  }

  const std::string cmd = "objdump -p " + std::string(KELVORA_BINARY_DIR) + "/app/kelvora";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  char buf[512];
  int enlazadas = 0;
  while (fgets(buf, sizeof buf, p)) {
    const std::string linea = buf;
    const auto at = linea.find("NEEDED");
    if (at == std::string::npos) continue;
    // Skips the six letters of NEEDED and the padding after them; the next line cuts the newline
    // off the name.
    std::string so = linea.substr(linea.find_first_not_of(' ', at + 6));
    so = so.substr(0, so.find_first_of(" \n"));
    // libSDL2-2.0.so.0 -> SDL2-2.0
    std::string stem = so.rfind("lib", 0) == 0 ? so.substr(3) : so;
    // Cuts from ".so" on, version included, so "libc.so.6" ends as "c". A name without the "lib"
    // prefix keeps its start.
    stem = stem.substr(0, stem.find(".so"));
    ++enlazadas;
    EXPECT_TRUE(lista.Nombra(stem)) << so << " is linked but not in the credits";
  }
  EXPECT_EQ(pclose(p), 0);
  // Without a lower bound, output with no NEEDED line would pass with nothing checked.
  EXPECT_GT(enlazadas, 5);
}

// Covers text that is not well-formed, then a wrong root element, then a good file. `enlace` is a
// comma-separated list whose entries match whole: "a,b-1" names "b-1" but not "b".
TEST(CreditsLink, ABrokenFileIsRefusedWithItsReason) {
  std::string error;
  EXPECT_FALSE(kelvora::ListaCreditos::Leer("<Creditos", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(kelvora::ListaCreditos::Leer("<Otra/>", &error));
  const auto l = kelvora::ListaCreditos::Leer(R"(<Creditos juego="K"><Biblioteca nombre="A" licencia="MIT" enlace="a,b-1"/></Creditos>)");
  ASSERT_TRUE(l);
  EXPECT_TRUE(l->Nombra("b-1"));
  EXPECT_FALSE(l->Nombra("b"));
}

}  // namespace
