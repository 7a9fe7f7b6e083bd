// SPDX-License-Identifier: GPL-3.0-or-later
// The real program from its first scene: the film on a first run only, and a run killed during
// the film.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Runs the built program as a separate process and judges it by its output: the JSON line of
// entered scenes on stdout and the log on stderr. Both tests run the program twice on one
// temporary data folder, so what the first run left there decides where the second one starts. One
// test lets the first run play through the film; the other waits for the film's log line, kills
// the process and then looks at the next run's scenes.
std::string Programa() { return std::string(KELVORA_BINARY_DIR) + "/app/kelvora"; }

std::string Leer(const std::string& ruta) {
  std::ifstream f(ruta);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

/// The scenes the whole-game autoplay run entered, from its JSON line; `log` gets its stderr.
std::vector<std::string> Escenas(const std::string& datos, int frames, std::string* log = nullptr) {
  const std::string err = datos + "/run.err";
  const std::string cmd = "KELVORA_DATA_DIR=" + datos + " " + Programa() + " --headless --autoplay --frames " +
                          std::to_string(frames) + " 2>" + err;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return {};
  std::string out;
  char buf[4096];
  while (fgets(buf, sizeof buf, p)) out += buf;
  pclose(p);
  if (log) *log = Leer(err);
  // The last match is taken, so text printed before the JSON line is skipped; what follows must be
  // that JSON alone, or parse throws. No match gives an empty list, which the callers' comparisons
  // reject.
  const auto linea = out.rfind("{\"scenes\"");
  if (linea == std::string::npos) return {};
  return nlohmann::json::parse(out.substr(linea)).at("scenes").get<std::vector<std::string>>();
}

/// The state the menu's first input found it in.
std::string PrimerEstadoMenu(const std::string& log) {
  const std::string marca = "MenuManager.MaquinaEstados: estado ";
  const auto at = log.find(marca);
  if (at == std::string::npos) return "";
  const auto inicio = at + marca.size();
  // "estado Titulo, ..." gives "Titulo". With no comma after it the length is huge and substr
  // returns the rest of the log.
  return log.substr(inicio, log.find(',', inicio) - inicio);
}

std::vector<std::string> Hasta(std::vector<std::string> v, std::size_t n) {
  v.resize(std::min(v.size(), n));
  return v;
}

TEST(StartupProgram, TheFirstRunShowsTheFilmAndTheAgeEntryAndALaterRunGoesToTheTitle) {
  kelvora::testing::TempFolder d;
  const auto primera = Escenas(d.String(), 3000);
  EXPECT_EQ(Hasta(primera, 6), (std::vector<std::string>{"Carga", "company", "Menu", "Cinematica", "EleccionNivel", "Menu"}));
  std::string log;
  const auto segunda = Escenas(d.String(), 400, &log);
  EXPECT_EQ(Hasta(segunda, 3), (std::vector<std::string>{"Carga", "company", "Menu"}));
  EXPECT_EQ(std::count(segunda.begin(), segunda.end(), "Cinematica"), 0);
  EXPECT_EQ(PrimerEstadoMenu(log), "Titulo");
}

TEST(StartupProgram, KilledDuringTheFilmTheNextRunStartsOnTheTitle) {
  kelvora::testing::TempFolder d;
  const std::string err = d.String() + "/film.err";
  const pid_t hijo = fork();
  ASSERT_GE(hijo, 0);
  if (hijo == 0) {
    setenv("KELVORA_DATA_DIR", d.String().c_str(), 1);
    const int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, 2);
    const int nulo = open("/dev/null", O_WRONLY);
    dup2(nulo, 1);
    const std::string exe = Programa();
    // No shell stands in between, so `hijo` is the program's own process and SIGKILL reaches it
    // directly.
    execl(exe.c_str(), exe.c_str(), "--headless", "--frames", "1000000", static_cast<char*>(nullptr));
    _exit(127);
  }
  // Wait for the film to start, then kill the program at once.
  bool empezada = false;
  // 6000 waits of 5 ms give the film at least 30 seconds to start.
  for (int i = 0; i < 6000 && !empezada; ++i) {
    empezada = Leer(err).find("CinematicaManager: the film starts") != std::string::npos;
    if (!empezada) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Killing and reaping come before the assertions, which return on failure and would otherwise
  // leave the child running.
  kill(hijo, SIGKILL);
  int estado = 0;
  waitpid(hijo, &estado, 0);
  ASSERT_TRUE(empezada) << Leer(err);
  ASSERT_TRUE(WIFSIGNALED(estado));
  // It really died in the film: the age entry never opened.
  ASSERT_EQ(Leer(err).find("EleccionNivelManager: the age entry opens"), std::string::npos);

  std::string log;
  const auto escenas = Escenas(d.String(), 400, &log);
  EXPECT_EQ(Hasta(escenas, 3), (std::vector<std::string>{"Carga", "company", "Menu"}));
  EXPECT_EQ(std::count(escenas.begin(), escenas.end(), "Cinematica"), 0);
  EXPECT_EQ(PrimerEstadoMenu(log), "Titulo") << log;
}

}  // namespace
