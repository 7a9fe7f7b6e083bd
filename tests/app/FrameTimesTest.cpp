// SPDX-License-Identifier: GPL-3.0-or-later
// --frame-times: the game writes every frame's work and interval as it plays, so a run's pacing
// can be read from the file alone; a file that cannot be written stops the run before it starts.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/Program.h"
#include "tests/support/TempFolder.h"

namespace kelvora {
namespace {

using test_support::Kelvora;

struct Linea {
  long long frame = -1;
  double trabajo = -1;
  std::string intervalo;
};

std::vector<Linea> Leer(const std::string& path, std::string* cabecera) {
  std::ifstream in(path);
  std::getline(in, *cabecera);
  std::vector<Linea> lineas;
  for (std::string s; std::getline(in, s);) {
    std::istringstream campos(s);
    Linea l;
    std::string frame, trabajo;
    std::getline(campos, frame, ',');
    std::getline(campos, trabajo, ',');
    std::getline(campos, l.intervalo);
    l.frame = std::stoll(frame);
    l.trabajo = std::stod(trabajo);
    lineas.push_back(l);
  }
  return lineas;
}

TEST(FrameTimes, EveryFramePlayedHasItsWorkAndTheIntervalSinceTheOneBefore) {
  const testing::TempFolder carpeta;
  const std::string archivo = (carpeta / "tiempos.csv").string();
  int estado = -1;
  Kelvora("--headless --scene Gameplay --level 1-1 --frames 40 --frame-times " + archivo, &estado);
  ASSERT_EQ(estado, 0);
  std::string cabecera;
  const std::vector<Linea> lineas = Leer(archivo, &cabecera);
  EXPECT_EQ(cabecera, "frame,work_ms,interval_ms");
  ASSERT_EQ(lineas.size(), 40u);
  EXPECT_EQ(lineas[0].intervalo, "") << "the first frame has no frame before it";
  for (std::size_t i = 0; i < lineas.size(); ++i) {
    EXPECT_EQ(lineas[i].frame, static_cast<long long>(i));
    EXPECT_GT(lineas[i].trabajo, 0);
    if (i == 0) continue;
    // Frames follow one another: a frame starts only once the one before has done its work.
    EXPECT_GE(std::stod(lineas[i].intervalo), lineas[i - 1].trabajo) << "frame " << i;
  }
}

TEST(FrameTimes, AFileThatCannotBeWrittenStopsTheRunBeforeItStarts) {
  const testing::TempFolder carpeta;
  int estado = -1;
  const std::string salida = Kelvora("--headless --scene Gameplay --level 1-1 --autoplay --frame-times " +
                                         (carpeta / "no-such-folder" / "tiempos.csv").string(),
                                     &estado);
  EXPECT_EQ(estado, 1);
  EXPECT_EQ(salida.find("\"frames\""), std::string::npos) << "no level was played: " << salida;
}

// A run is one kind of run: a screen held for a screenshot plays its frames even with --autoplay,
// which alone would be the bot's whole game, and prints no whole-game result.
TEST(FrameTimes, AScreenHeldForAScreenshotPlaysItsFramesEvenWithAutoplay) {
  const testing::TempFolder carpeta;
  const std::string archivo = (carpeta / "tiempos.csv").string();
  int estado = -1;
  const std::string salida = test_support::KelvoraOutput(
      "--headless --sign-in LOADING --autoplay --frames 12 --frame-times " + archivo, &estado);
  ASSERT_EQ(estado, 0);
  std::string cabecera;
  EXPECT_EQ(Leer(archivo, &cabecera).size(), 12u);
  EXPECT_EQ(salida.find("\"frames\""), std::string::npos) << salida;
}

}  // namespace
}  // namespace kelvora
