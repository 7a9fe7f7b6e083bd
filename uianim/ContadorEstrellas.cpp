#include "uianim/ContadorEstrellas.h"

#include <string>

#include "core/DataManager.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/Object.h"

namespace kelvora {

void ContadorEstrellas::Awake() {
  NumeroEstrellas = gameObject().GetComponentInChildren<platform::TextMesh>(true);
  _estrellasDefinitivas = DataManager::GetEstrellas();
  Mostrar();
}

void ContadorEstrellas::Mostrar() {
  if (!NumeroEstrellas) return;
  NumeroEstrellas->SetTopColor(_estrellasProvisionales > 0 ? platform::Color::Hex(0x2DB84C) : platform::Color::Hex(0x2B2D42));
  NumeroEstrellas->SetText(std::to_string(_estrellasProvisionales + _estrellasDefinitivas));
}

void ContadorEstrellas::SetEstrellasProvisionales(int cantidad) {
  if (cantidad == _estrellasProvisionales) return;
  _estrellasProvisionales = cantidad;
  Mostrar();
}

void ContadorEstrellas::SetEstrellasDefinitivas(int cantidad) {
  _estrellasDefinitivas = cantidad;
  Mostrar();
}

}  // namespace kelvora
