// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one gate to everything the game keeps between runs. Every value is stored with a companion
// check under key + "CK": Base64(SHA-1(value text + install key)), the install key living under
// "Juego". A value whose companion does not match reads as its default and is rewritten with it,
// so a value edited by hand or copied from another installation falls back quietly.
// Nothing is cached: every read goes to the preferences store. Main thread only.
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/base/Hook.h"

namespace kelvora {

class DataManager {
public:
  static constexpr std::string_view KV_LOGIN_PASSKEY = "KV_LOGIN_PASSKEY";
  static constexpr std::string_view KV_LOGIN_USERMAIL = "KV_LOGIN_USERMAIL";
  static constexpr std::string_view KV_PROGRESS_GAME_DATA_JSON = "KV_PROGRESS_GAME_DATA_JSON";

  // ---- Hooks (connected by the composition root) ----
  /// Called after every local change of a progress value (progress sync, in the online layer
  /// above). Unconnected: the change is logged as having no listener.
  static platform::Hook<void()> ProgresoCambiado;
  /// The game's language code for the device's language ("jp" on a Japanese device), which the
  /// language table of the layer above works out; asked when "Idioma" was never stored.
  /// Unconnected: the device counts as English.
  static platform::Hook<std::string()> IdiomaDelSistema;

  // ---- Primitives ----
  /// The install key, made first when "Juego" is missing.
  static std::string Inicializar();
  /// Saves the value and its check together; false (logged) when the store could not, and the
  /// key then keeps its last saved value.
  static bool Guardar(std::string_view nombrePP, int valor);
  static bool Guardar(std::string_view nombrePP, bool valor);
  static bool Guardar(std::string_view nombrePP, std::string_view valor);
  static bool Guardar(std::string_view nombrePP, const char* valor) {
    return Guardar(nombrePP, std::string_view(valor));
  }
  static int Leer(std::string_view nombrePP, int fallbackValue);
  static bool Leer(std::string_view nombrePP, bool fallbackValue);
  static std::string Leer(std::string_view nombrePP, std::string_view fallbackValue);
  static std::string Leer(std::string_view nombrePP, const char* fallbackValue) {
    return Leer(nombrePP, std::string_view(fallbackValue));
  }
  /// Runs `guardar` with every save it makes kept together: after a crash all of them are saved
  /// or none is. False (logged) when they could not be kept together: when none could be saved,
  /// or when the store could not open a transaction and saved them one by one.
  static bool EnUnaVez(const std::function<void()>& guardar);
  /// True when the key and its companion are both stored; otherwise saves the default, false.
  static bool Existe(std::string_view nombrePP, int valorPorDefecto);
  static bool Existe(std::string_view nombrePP, bool valorPorDefecto);
  static bool Existe(std::string_view nombrePP, std::string_view valorPorDefecto);
  static bool Existe(std::string_view nombrePP, const char* valorPorDefecto) {
    return Existe(nombrePP, std::string_view(valorPorDefecto));
  }

  // ---- Progress values: setters with isRemoteProgress report local changes ----
  static int GetModo();
  /// Mode 1 also sets "TipoPuzle" to 3.
  static void SetModo(int _modo, bool isRemoteProgress);
  static int Edad();
  static void Edad(int valor);
  static void SetEdad(int _edad, bool isRemoteProgress);
  static int Estrellas() { return GetEstrellas(); }
  static void Estrellas(int valor) { SetEstrellas(valor, false); }
  static int GetEstrellas();
  static void SetEstrellas(int estrellas, bool isRemoteProgress);
  static int GetEstadoBruja(int numeroBruja);
  static void SetEstadoBruja(int numeroBruja, int estadoBruja, bool isRemoteProgress);
  static int GetPuntosBruja(int numeroBruja);
  static void SetPuntosBruja(int numeroBruja, int puntosBruja, bool isRemoteProgress);
  static bool GetMinijuego(int numeroBruja);
  /// Only 1 counts as yes when compared; the number itself is stored unchanged.
  static void SetMinijuego(int numeroBruja, int minijuego, bool isRemoteProgress);
  static void SetMinijuego(int numeroBruja, bool minijuego, bool isRemoteProgress);

  // ---- Locks and selection (no progress report) ----
  static bool GetBloqueoBruja(int numeroBruja);
  static void SetBloqueoBruja(int numeroBruja, bool bloqueada);
  static void SetBloqueoBruja(int numeroBruja, int bloqueada);
  static bool GetBloqueoZonaDidactica(int numeropuzzle);
  static void SetBloqueoZonaDidactica(int numeropuzzle, int bloqueada);
  static bool GetBloqueoPersonaje(int numeroPersonaje);
  static void SetBloqueoPersonaje(int numeroPersonaje, bool bloqueado);
  static void SetBloqueoPersonaje(int numeroPersonaje, int bloqueado);
  static int GetBrujaSeleccionada();
  static void SetBrujaSeleccionada(int bruja);
  static int BrujaSeleccionada() { return GetBrujaSeleccionada(); }
  static void BrujaSeleccionada(int bruja) { SetBrujaSeleccionada(bruja); }
  static int GetPersonaje();
  static void SetPersonaje(int personaje);
  static int Personaje() { return GetPersonaje(); }
  static void Personaje(int personaje) { SetPersonaje(personaje); }
  static bool GetTutorial(int personaje);
  static void SetTutorial(int personaje, bool mostrado);
  static void SetTutorial(int personaje, int mostrado);

  // ---- Language, voice and sound ----
  /// Default: the device language's code when "Idioma" was never stored, else "en".
  static std::string GetIdioma();
  static void SetIdioma(std::string_view idioma);
  /// First read without a stored value takes the interface language, or "en" (voice off) when
  /// it has no voice. Only "en", "es" and "ca" are ever stored.
  static std::string IdiomaVoz();
  static void IdiomaVoz(std::string_view idioma);
  /// First read without a stored value copies "Sonido".
  static bool Voz();
  static void Voz(bool activa);
  static bool GetSonido();
  static void SetSonido(bool activo);
  /// Colour patterns on the pieces (off unless a parent turned them on).
  static bool GetPatronesColor();
  static void SetPatronesColor(bool activos);
  static bool GetCinematica();
  static void SetCinematica(int vista);
  static bool Cinematica() { return GetCinematica(); }
  static void Cinematica(bool vista) { Guardar("Cinematica", vista); }

  // ---- Exercise progression ----
  static int GetTipoPuzle();
  /// 1, 2, 3, 4, 1, ...
  static void AvanzarTipoPuzle();
  static int GetNivelSuma();
  /// Stores the level brought into 1..3.
  static void SetNivelSuma(int nivel);
  static void AvanzarNivelSuma();
  static void BajarNivelSuma();
  static int GetNivelResta();
  static void SetNivelResta(int nivel);
  static void AvanzarNivelResta();
  static void BajarNivelResta();

  // ---- Review prompt counters ----
  static bool OfrecerValorar();
  static void OfrecerValorar(bool ofrecer);
  static int NumeroOportunidadValorar();
  static void NumeroOportunidadValorar(int numero);
  /// First read: the remote setting of the same name, or a random 2..7 when it has none.
  static int MomentoDeOfrecerValorar();
  static void MomentoDeOfrecerValorar(int momento);

  // ---- Account records ----
  static std::string KVLoginUserMail();
  static void KVLoginUserMail(std::string_view mail);
  static std::string KVLoginPasskey();
  static void KVLoginPasskey(std::string_view passkey);
  static std::string KVProgressStatusJSON();
  static void KVProgressStatusJSON(std::string_view json);

private:
  static void NotificarCambio(bool isRemoteProgress);
};

}  // namespace kelvora
