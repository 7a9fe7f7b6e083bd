// SPDX-License-Identifier: GPL-3.0-or-later
// A delivery is saved whole. The real game is killed outright (SIGKILL) at random moments of one
// delivery after another; each time, what it saved must be the first witch's progress from before
// that delivery or from after it, never part of one.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "app/App.h"
#include "core/ContenedorGrupos.h"
#include "core/DataManager.h"
#include "platform/services/Preferences.h"
#include "tests/support/TempFolder.h"

namespace kelvora {
namespace {

using platform::Preferences;

struct Progreso {
  int estado = 1, puntos = 0, estrellas = 0;
  bool minijuego = false;
  bool operator==(const Progreso&) const = default;
};

std::string Texto(const Progreso& p) {
  return "state " + std::to_string(p.estado) + ", points " + std::to_string(p.puntos) + ", stars " +
         std::to_string(p.estrellas) + (p.minijuego ? ", minigame open" : "");
}

Progreso Leer() { return {DataManager::GetEstadoBruja(1), DataManager::GetPuntosBruja(1), DataManager::GetEstrellas(), DataManager::GetMinijuego(1)}; }

void Guardar(const Progreso& p) {
  DataManager::SetEstadoBruja(1, p.estado, false);
  DataManager::SetPuntosBruja(1, p.puntos, false);
  DataManager::SetEstrellas(p.estrellas, false);
  DataManager::SetMinijuego(1, p.minijuego, false);
}

// What one delivery of `puntos` and `estrellas` to the first witch makes of `p` (easy mode; her
// last state is 4).
Progreso Entregado(Progreso p, int puntos, int estrellas) {
  auto nivel = ContenedorGrupos::Load("1-" + std::to_string(p.estado));
  const int objetivo = nivel ? nivel->ObjetivoFacil : 0;
  p.puntos += std::max(0, std::min(puntos, objetivo - p.puntos));
  p.estrellas += estrellas;
  if (p.puntos >= objetivo) {
    ++p.estado;
    p.puntos = 0;
    p.minijuego = p.estado >= 4;
  }
  return p;
}

std::string LeerArchivo(const std::filesystem::path& f) {
  std::ifstream in(f);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(DeliveryKill, AKillAnywhereInADeliveryKeepsAllOfItOrNone) {
  ConfigureResources();
  kelvora::testing::TempFolder carpeta;
  const auto archivo = carpeta / "preferences.db";
  const auto log = carpeta / "run.log";
  Preferences::OpenAt(archivo);
  DataManager::SetCinematica(1);
  DataManager::SetModo(0, false);
  DataManager::SetBrujaSeleccionada(1);
  Guardar({});
  Preferences::Close();  // the game must not share this connection

  constexpr int kPuntos = 7, kEstrellas = 2;
  const std::string exe = std::string(KELVORA_BINARY_DIR) + "/app/kelvora";
  const std::string entrega = std::to_string(kPuntos) + ":" + std::to_string(kEstrellas);
  std::mt19937 azar(20270104);
  // The delivery's animation runs over a few dozen frames after it starts; kills fall across them.
  std::uniform_int_distribution<int> espera(0, 60);  // milliseconds after the delivery began
  int nuevos = 0;
  for (int muerte = 0; muerte < 8; ++muerte) {
    SCOPED_TRACE("kill " + std::to_string(muerte + 1));
    Preferences::OpenAt(archivo);
    Progreso antes = Leer();
    if (antes.estado >= 4) {  // the witch is free: she starts again, so deliveries go on
      antes = {};
      antes.estrellas = Leer().estrellas;
      Guardar(antes);
    }
    const Progreso despues = Entregado(antes, kPuntos, kEstrellas);
    Preferences::Close();

    std::filesystem::remove(log);
    const pid_t hijo = fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) {
      if (!std::freopen("/dev/null", "w", stdout) || !std::freopen(log.c_str(), "w", stderr)) _exit(126);
      setenv("KELVORA_DATA_DIR", carpeta.Path().c_str(), 1);
      execl(exe.c_str(), exe.c_str(), "--headless", "--delivery", entrega.c_str(), "--fixed-dt", "0.05", "--frames",
            "100000", static_cast<char*>(nullptr));
      _exit(127);
    }
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool empezo = false;
    while (!(empezo = LeerArchivo(log).find("MenuManager: delivering") != std::string::npos) &&
           std::chrono::steady_clock::now() < limite)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(espera(azar)));
    kill(hijo, SIGKILL);
    int estado = 0;
    ASSERT_EQ(waitpid(hijo, &estado, 0), hijo);
    ASSERT_TRUE(empezo) << "no delivery began:\n" << LeerArchivo(log);
    ASSERT_TRUE(WIFSIGNALED(estado) && WTERMSIG(estado) == SIGKILL) << "the game stopped by itself:\n" << LeerArchivo(log);

    Preferences::OpenAt(archivo);
    const Progreso leido = Leer();
    Preferences::Close();
    ASSERT_TRUE(leido == antes || leido == despues)
        << "read back " << Texto(leido) << "; before the delivery " << Texto(antes) << ", after it " << Texto(despues);
    if (leido == despues) ++nuevos;
  }
  // Most kills land after the save; the loop has gone across deliveries.
  EXPECT_GT(nuevos, 0);
  Preferences::OpenAt(":memory:");
}

}  // namespace
}  // namespace kelvora
