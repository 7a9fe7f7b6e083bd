// SPDX-License-Identifier: GPL-3.0-or-later
#include "menus/EleccionNivelManager.h"

#include <charconv>

#include "core/DataManager.h"
#include "core/KelvoraManager.h"
#include "language/Consigna.h"
#include "language/MusicManager.h"
#include "platform/anim/Animator.h"
#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/Object.h"

namespace kelvora {

using platform::Input;
using platform::Object;

namespace {

// Takes an age from a number pad and sets the game mode from it. Update turns taps into hits on
// objects, Pulsacion and EntradaDe turn object names into inputs, and MaquinaEstados acts on them.
// The typed digits live only in the text mesh; Numero reads them as a number, giving 0 for empty
// or unreadable text. Confirm or back sets _estado to 0, after which further input is ignored
// until CargarEscena changes the scene.
int Numero(const std::string& texto) {
  int valor = 0;
  if (texto.empty() || std::from_chars(texto.data(), texto.data() + texto.size(), valor).ec != std::errc()) return 0;
  return valor;
}

}  // namespace

EleccionNivelManager::EleccionNivelManager() {
  DefineOperation("CargarEscena", [this] { CargarEscena(); });
}

void EleccionNivelManager::Start() {
  Input::SetTouchesAsMouse(false);
  _estado = 1;
  _gm = KelvoraManager::Instance();
  if (!_gm) {
    platform::Log::Warning("EleccionNivelManager: no game manager; loading company");
    // Keeps Update from handling taps while "company" loads.
    _activo = false;
    LoadScene("company");
    return;
  }
  _mm = MusicManager::Instance();
  platform::Log::Info("EleccionNivelManager: the age entry opens (saved age " + std::to_string(_gm->Edad()) + ")");
  _gm->ComprobarBloqueos();
  _ac = gameObject().GetComponent<platform::Animator>();
  // Both references hold the same mesh: one is used for its text, the other to show or hide it.
  if (Object* o = Object::Find("TextoNumeroAnos")) _textoEdad = _meshTextoEdad = o->GetComponent<platform::TextMesh>();
  if (Object* o = Object::Find("BotonPlayEdad")) _colliderBotonPlayEdad = o->GetComponent<platform::Collider>();
  if (Object* o = Object::Find("BotonPlayEdadSprite")) _spriteBotonPlayEdad = o->GetComponent<platform::SpriteRenderer>();
  if (Object* o = Object::Find("IndicadorParpadeante")) _indicadorparpadeante = o->GetComponent<platform::TextMesh>();
}

// Turns "Numero7" into "Edad7": the digit is at index 6, so the name must be exactly seven
// characters long.
std::string EleccionNivelManager::EntradaDe(std::string_view nombre) {
  if (nombre == "BotonPlayEdad" || nombre == "BotonAtrasEdad" || nombre == "BotonBorrarEdad") return std::string(nombre);
  if (nombre.size() == 7 && nombre.substr(0, 6) == "Numero" && nombre[6] >= '0' && nombre[6] <= '9')
    return std::string("Edad") + nombre[6];
  return "";
}

void EleccionNivelManager::Update() {
  if (!_activo) return;
  platform::Camera* cam = platform::Camera::Main();
  // Without a main camera the back key is not read either.
  if (!cam) return;
  auto rayo = [&](platform::Vector2 pantalla) {
    const platform::Vector3 w = cam->ScreenToWorld(pantalla);
    // The default mask, ~0, has all bits set, so the name of the object hit decides whether it
    // counts as a key.
    platform::RaycastHit hit = platform::Physics2D::GetRayIntersection({w.x, w.y}, _mascaraBotones);
    if (hit.collider) Pulsacion(hit.collider->gameObject());
  };
  // The mouse as it goes down, fingers as they lift: one key press per physical press.
  for (const platform::Tap& t : Input::Taps()) rayo(t.position);
  if (Input::BackPressed()) EntradaMenu("BotonAtrasEdad");
}

void EleccionNivelManager::Pulsacion(Object& objeto) {
  // The question, tapped, is said again.
  if (auto* consigna = objeto.GetComponent<Consigna>()) {
    consigna->Decir();
    return;
  }
  const std::string entrada = EntradaDe(objeto.name());
  if (!entrada.empty()) EntradaMenu(entrada);
}

bool EleccionNivelManager::EntradaMenu(std::string_view entrada) {
  MaquinaEstados(entrada);
  return false;
}

std::string EleccionNivelManager::TextoEdad() const { return _textoEdad ? _textoEdad->text() : std::string(); }

void EleccionNivelManager::ConfirmarVisible(bool visible) {
  if (_colliderBotonPlayEdad) _colliderBotonPlayEdad->SetEnabled(visible);
  if (_spriteBotonPlayEdad) _spriteBotonPlayEdad->SetEnabled(visible);
}

bool EleccionNivelManager::MaquinaEstados(std::string_view entrada) {
  if (_estado != 1) return false;
  platform::Log::Info("EleccionNivelManager.MaquinaEstados: estado " + std::to_string(_estado) + ", entrada " +
                      std::string(entrada));
  std::string texto = TextoEdad();
  if (entrada.size() >= 5 && entrada.substr(0, 4) == "Edad") {
    const char digito = entrada[4];
    // With "12" already typed, another digit is refused and the text stays as it is.
    if (digito < '0' || digito > '9' || texto.size() >= 2) return false;
    texto += digito;
    // A first "0" reads as 0 and leaves the field empty, while a 0 after "1" makes "10" and is
    // kept.
    if (Numero(texto) < 1) {
      if (_textoEdad) _textoEdad->SetText("");
      return false;
    }
    if (_textoEdad) _textoEdad->SetText(texto);
    ConfirmarVisible(true);
    if (_indicadorparpadeante) _indicadorparpadeante->SetEnabled(false);
    if (_meshTextoEdad) _meshTextoEdad->SetEnabled(true);
  } else if (entrada == "BotonBorrarEdad") {
    if (_textoEdad) _textoEdad->SetText("");
    // Empty text would be read as age 0, so confirm stays hidden until a digit is typed again.
    ConfirmarVisible(false);
    if (_indicadorparpadeante) _indicadorparpadeante->SetEnabled(true);
    if (_meshTextoEdad) _meshTextoEdad->SetEnabled(false);
  } else if (entrada == "BotonPlayEdad" || entrada == "BotonAtrasEdad") {
    // One way out only: a second tap during the end clip changes nothing.
    _estado = 0;
    _activo = false;
    if (_ac) _ac->SetTrigger("FinalEleccion");
    ConfirmarVisible(false);
    if (entrada == "BotonPlayEdad") {
      if (_gm) _gm->Edad(Numero(texto));
    } else {
      // Back drops the typed digits and shows the saved age, and the mode below is then chosen
      // from that age.
      texto = std::to_string(_gm ? _gm->Edad() : DataManager::Edad());
      if (_textoEdad) _textoEdad->SetText(texto);
    }
    if (_indicadorparpadeante) _indicadorparpadeante->SetEnabled(false);
    if (_meshTextoEdad) _meshTextoEdad->SetEnabled(true);
    const int edad = Numero(texto);
    if (SeleccionadoFacil) SeleccionadoFacil->SetActive(false);
    if (SeleccionadoDificil) SeleccionadoDificil->SetActive(false);
    // Age 5 gives mode 0 and age 6 gives mode 1; a saved age of 0, kept by going back, also gives
    // mode 0.
    if (edad <= 5) {
      if (SeleccionadoFacil) SeleccionadoFacil->SetActive(true);
      DataManager::SetModo(0, false);
    } else {
      if (SeleccionadoDificil) SeleccionadoDificil->SetActive(true);
      DataManager::SetModo(1, false);
      if (_gm) {
        _gm->GuardarPuntuacion(ResultadoEscena::Regreso::Ninguno);
        _gm->GuardarEstrellas(0);
      }
      // Reached by back as well as by confirm: with an age from 6 up, the points of witches 1 to 3
      // are set to 0 even without a game manager.
      for (int n = 1; n <= 3; ++n) DataManager::SetPuntosBruja(n, 0, false);
    }
  }
  return false;
}

void EleccionNivelManager::CargarEscena() {
  CancelInvoke();
  LoadScene("Menu");
}

}  // namespace kelvora
