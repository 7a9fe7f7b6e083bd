// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One exercise of the zone hub: its button and, when the scene gives one, its locked look.
namespace kelvora::platform {
class Object;
}

namespace kelvora {

struct EjercicioZonaEducativa {
  platform::Object* Boton = nullptr;
  platform::Object* BotonCandado = nullptr;
};

}  // namespace kelvora
