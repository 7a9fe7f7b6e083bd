// SPDX-License-Identifier: GPL-3.0-or-later
#include "zone/LecturaZona.h"

#include <algorithm>

#include "core/KelvoraManager.h"
#include "platform/base/Log.h"

namespace kelvora::zona {

// Clamps values read from outside and logs a warning only when the clamp changed something: 7 with
// limits 0 and 2 gives 2 and one line.
int EnRango(int valor, int min, int max, const std::string& quien, const std::string& que) {
  const int v = std::clamp(valor, min, max);
  if (v != valor)
    platform::Log::Warning(quien + ": " + que + " " + std::to_string(valor) + " out of range " + std::to_string(min) +
                           ".." + std::to_string(max) + ", using " + std::to_string(v));
  return v;
}

// Returns 0 without logging when there is no level to read.
int DificultadPuzle(const KelvoraManager* gm, const std::string& quien) {
  if (!gm || !gm->DefinicionNivel()) return 0;
  return EnRango(gm->DefinicionNivel()->DificultadPuzle, 0, 2, quien, "dificultadpuzle");
}

}  // namespace kelvora::zona
