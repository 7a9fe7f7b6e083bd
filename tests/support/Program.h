// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The built game run as a program: `kelvora ARGS` on a data folder of its own, made fresh and
// removed after, its log dropped.
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "tests/support/TempFolder.h"

namespace kelvora::test_support {

/// Everything the run printed; `estado` gets its exit status (-1 when it could not be run).
inline std::string KelvoraOutput(const std::string& args, int* estado = nullptr) {
  const std::string exe = std::string(KELVORA_BINARY_DIR) + "/app/kelvora";
  const kelvora::testing::TempFolder datos;
  const std::string cmd = "KELVORA_DATA_DIR=" + datos.String() + " " + exe + " " + args + " 2>/dev/null";
  if (estado) *estado = -1;
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  if (!p) return out;
  char buf[4096];
  while (fgets(buf, sizeof buf, p)) out += buf;
  const int rc = pclose(p);
  if (estado) *estado = WEXITSTATUS(rc);
  return out;
}

/// The last line the run printed (its JSON result, for a bot's run); `estado` gets its exit status.
inline std::string Kelvora(const std::string& args, int* estado = nullptr) {
  const std::string out = KelvoraOutput(args, estado);
  const auto fin = out.size() > 1 ? out.rfind('\n', out.size() - 2) : std::string::npos;
  return fin == std::string::npos ? out : out.substr(fin + 1);
}

}  // namespace kelvora::test_support
