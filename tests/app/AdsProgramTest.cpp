// SPDX-License-Identifier: GPL-3.0-or-later
// The whole game played by the bots through the real program against a real kelvora-server: the
// ads a child meets, what the server was told about them, and what the operator's report counts.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/online/ServerProcess.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

std::string Leer(const fs::path& ruta) {
  std::ifstream f(ruta);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

std::string Salida(const std::string& cmd) {
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return "";
  std::string out;
  char buf[4096];
  while (fgets(buf, sizeof buf, p)) out += buf;
  pclose(p);
  return out;
}

struct Fila {
  std::string evento;
  nlohmann::json parametros;
  long long cuenta = 0;
};

// The report's table: day, event, parameters (JSON), count.
std::vector<Fila> Filas(const std::string& informe) {
  std::vector<Fila> filas;
  std::istringstream lineas(informe);
  std::string linea;
  while (std::getline(lineas, linea)) {
    std::istringstream campos(linea);
    std::vector<std::string> c;
    for (std::string t; campos >> t;) c.push_back(t);
    if (c.size() != 4 || c[2].empty() || c[2][0] != '{') continue;
    auto p = nlohmann::json::parse(c[2], nullptr, false);
    if (p.is_discarded()) continue;
    filas.push_back({c[1], p, std::atoll(c[3].c_str())});
  }
  return filas;
}

bool Empieza(const std::string& s, const char* prefijo) { return s.rfind(prefijo, 0) == 0; }

class AdsProgram : public ::testing::Test {
protected:
  kelvora::testing::TempFolder dir_;
};

TEST_F(AdsProgram, AWholeAutoplayedGameMeetsEveryKindOfAdAndTheServerCountsItsLevels) {
  // The server's own ads list and creatives; in-house ads are due at every chance, so that the
  // witch building's end shows one each time and the zone's counter brings the interstitial.
  const fs::path anuncios = dir_ / "ads";
  fs::create_directories(anuncios);
  const fs::path fuente = fs::path(KELVORA_SOURCE_DIR) / "assets/server";
  auto lista = nlohmann::json::parse(Leer(fuente / "ads.json"));
  lista["percentageToDisplay"] = 1;
  std::ofstream(anuncios / "ads.json") << lista.dump(2);
  fs::create_directory_symlink(fuente / "pictures", anuncios / "pictures");
  fs::create_directory_symlink(fuente / "network", anuncios / "network");
  fs::create_directories(dir_ / "server");
  setenv("KELVORA_SERVER_ADS_FILE", (anuncios / "ads.json").c_str(), 1);
  kelvora::online_testing::ServerProcess server(dir_ / "server");
  unsetenv("KELVORA_SERVER_ADS_FILE");
  ASSERT_NE(server.Port(), 0) << server.Log();

  // Any link the game opens lands here instead of in a browser.
  const fs::path abiertos = dir_ / "opened.txt";
  fs::create_directories(dir_ / "bin");
  const fs::path xdg = dir_ / "bin/xdg-open";
  std::ofstream(xdg) << "#!/bin/sh\necho \"$@\" >> " << abiertos.string() << "\n";
  fs::permissions(xdg, fs::perms::owner_all);

  const std::string entorno = "PATH=" + (dir_ / "bin").string() + ":$PATH KELVORA_DATA_DIR=" + (dir_ / "game").string() +
                              " KELVORA_SERVER_BASE_URL=" + server.BaseUrl() + " KELVORA_ADS_BASE_URL=" + server.BaseUrl() +
                              " KELVORA_ANALYTICS_BASE_URL=" + server.BaseUrl() + " ";
  const std::string exe = std::string(KELVORA_BINARY_DIR) + "/app/kelvora";
  // About 15,000 frames bring the first in-house ad, the zone's banner and its interstitial.
  const std::string out =
      Salida(entorno + exe + " --headless --autoplay --frames 24000 2>" + (dir_ / "run.err").string());
  const auto linea = out.rfind("{\"scenes\"");
  ASSERT_NE(linea, std::string::npos) << out << Leer(dir_ / "run.err");
  const auto j = nlohmann::json::parse(out.substr(linea), nullptr, false);
  ASSERT_FALSE(j.is_discarded()) << out;
  const auto escenas = j["scenes"].get<std::vector<std::string>>();
  const std::string vistos = j["ads"].dump();
  EXPECT_GE(j["ads"]["banners"].get<int>(), 1) << vistos << out;
  EXPECT_GE(j["ads"]["interstitials"].get<int>(), 1) << vistos << out;
  EXPECT_GE(j["ads"]["inhouse"].get<int>(), 1) << vistos << out;
  // Every ad was closed: the run went on to its end, and no link left the game.
  EXPECT_EQ(j["frames"].get<long long>(), 24000);
  EXPECT_FALSE(fs::exists(abiertos)) << Leer(abiertos);

  // Every ad request the server received was child-directed, with restricted data processing.
  std::map<std::string, int> pedidos;
  std::istringstream log(server.Log());
  for (std::string l; std::getline(log, l);) {
    const auto at = l.find("Ads: ");
    if (at == std::string::npos || l.find(" request for unit ") == std::string::npos) continue;
    const std::string formato = l.substr(at + 5, l.find(' ', at + 5) - at - 5);
    ++pedidos[formato];
    EXPECT_NE(l.find("child_directed=1, rdp=1"), std::string::npos) << l;
  }
  EXPECT_GE(pedidos["banner"], 1) << server.Log();
  EXPECT_GE(pedidos["interstitial"], j["ads"]["interstitials"].get<int>()) << server.Log();
  EXPECT_EQ(pedidos.size(), 2u) << server.Log();

  // A later start (to the title, no bot) sends what was still queued on the device.
  Salida(entorno + exe + " --headless --frames 1200 2>" + (dir_ / "again.err").string());

  // The report counts each level and minigame start once, and each end the run reached.
  const std::string informe = Salida(kelvora::online_testing::ServerProcess::Binary() + " report --days 2 --data " +
                                     (dir_ / "server").string() + " 2>/dev/null");
  long long inicios = 0, finales = 0, zona = 0;
  for (const Fila& f : Filas(informe)) {
    if (Empieza(f.evento, "Nivel-") || Empieza(f.evento, "Minijuego-")) {
      const std::string r = f.parametros.value("resultado", "");
      EXPECT_TRUE(r == "inicio" || r == "exito" || r == "fracaso") << f.evento << " " << f.parametros.dump();
      (r == "inicio" ? inicios : finales) += f.cuenta;
    }
    if (f.evento == "ZonaDidactica") zona += f.cuenta;
  }
  long long niveles = 0, terminados = 0, entradasZona = 0;
  for (std::size_t i = 0; i < escenas.size(); ++i) {
    niveles += escenas[i] == "Gameplay";
    if (i + 1 < escenas.size() && escenas[i] == "Gameplay" && escenas[i + 1] == "Menu") ++terminados;
    if (i > 0 && escenas[i - 1] == "Menu" && escenas[i] == "ZonaDidactica") ++entradasZona;
  }
  ASSERT_GE(niveles, 2) << out;
  EXPECT_EQ(inicios, niveles) << informe << out;
  // A level still on its end screen when the run stopped has sent its end already.
  EXPECT_GE(finales, terminados) << informe << out;
  EXPECT_LE(finales, terminados + (escenas.back() == "Gameplay")) << informe << out;
  EXPECT_EQ(zona, entradasZona) << informe << out;
}

}  // namespace
