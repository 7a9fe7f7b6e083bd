// SPDX-License-Identifier: GPL-3.0-or-later
// Saved values across a crash: a child process saves in a loop and is killed outright; every value
// read back afterwards must be one it saved, never the default that a value without its matching
// check falls back to.
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "core/DataManager.h"
#include "platform/base/Log.h"
#include "platform/services/Preferences.h"
#include "tests/support/TempFolder.h"

namespace kelvora {
namespace {

using platform::Preferences;

constexpr const char* kNumero = "EstadoBruja1";
constexpr const char* kTexto = "KV_PROGRESS_GAME_DATA_JSON";

std::string Texto(int n) { return "{\"estado\":" + std::to_string(n) + "}"; }

// The child: saves n, n+1, ... under both keys until it is killed. Tells the parent through
// `aviso` once the first pair is saved.
[[noreturn]] void GuardarSinFin(const std::filesystem::path& archivo, int desde, int aviso) {
  Preferences::OpenAt(archivo);
  for (int n = desde;; ++n) {
    if (!DataManager::Guardar(kNumero, n) || !DataManager::Guardar(kTexto, Texto(n))) _exit(3);
    if (n == desde) {
      const char listo = 1;
      if (write(aviso, &listo, 1) != 1) _exit(4);
    }
  }
}

TEST(DataManagerCrash, AValueAndItsCheckSurviveAKillTogether) {
  kelvora::testing::TempFolder carpeta;
  const auto archivo = carpeta / "preferences.db";
  Preferences::OpenAt(archivo);
  DataManager::Inicializar();
  ASSERT_TRUE(DataManager::Guardar(kNumero, 0));
  ASSERT_TRUE(DataManager::Guardar(kTexto, Texto(0)));
  Preferences::Close();  // the child must not share this connection

  std::mt19937 azar(20261224);
  std::uniform_int_distribution<int> espera(0, 3000);  // microseconds into the saving
  int ultimo = 0;
  for (int muerte = 0; muerte < 200; ++muerte) {
    SCOPED_TRACE("kill " + std::to_string(muerte + 1));
    int tubo[2];
    ASSERT_EQ(pipe(tubo), 0);
    const pid_t hijo = fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) {
      close(tubo[0]);
      GuardarSinFin(archivo, ultimo + 1, tubo[1]);
    }
    close(tubo[1]);
    char listo = 0;
    const bool empezo = read(tubo[0], &listo, 1) == 1;
    close(tubo[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(espera(azar)));
    kill(hijo, SIGKILL);
    int estado = 0;
    ASSERT_EQ(waitpid(hijo, &estado, 0), hijo);
    ASSERT_TRUE(empezo) << "the child did not start saving";
    ASSERT_TRUE(WIFSIGNALED(estado) && WTERMSIG(estado) == SIGKILL) << "the child stopped by itself";

    Preferences::OpenAt(archivo);
    const int numero = DataManager::Leer(kNumero, -1);
    const std::string texto = DataManager::Leer(kTexto, "ninguno");
    Preferences::Close();
    ASSERT_NE(numero, -1) << "the number fell back to its default";
    ASSERT_NE(texto, "ninguno") << "the text fell back to its default";
    // The child saved ultimo+1 at least; the text is saved right after the number.
    ASSERT_GT(numero, ultimo);
    ASSERT_TRUE(texto == Texto(numero) || texto == Texto(numero - 1)) << numero << " / " << texto;
    ultimo = numero;
  }
}

TEST(DataManagerCrash, AFailedSaveIsLoggedReportedAndKeepsTheOldValue) {
  kelvora::testing::TempFolder carpeta;
  const auto archivo = carpeta / "preferences.db";
  Preferences::OpenAt(archivo);
  ASSERT_TRUE(DataManager::Guardar("Edad", 4));

  // Another writer holds the file for longer than the store waits.
  sqlite3* otro = nullptr;
  ASSERT_EQ(sqlite3_open(archivo.c_str(), &otro), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(otro, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  platform::LogCapture log;
  EXPECT_FALSE(DataManager::Guardar("Edad", 6));
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "DataManager: saving \"Edad\" failed"));
  sqlite3_exec(otro, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(otro);

  EXPECT_EQ(DataManager::Leer("Edad", 0), 4);
  EXPECT_TRUE(DataManager::Guardar("Edad", 6));
  EXPECT_EQ(DataManager::Leer("Edad", 0), 6);
  Preferences::OpenAt(":memory:");
}

}  // namespace
}  // namespace kelvora
