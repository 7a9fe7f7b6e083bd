// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DataManager.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "core/IdiomasVoz.h"
#include "platform/base/Base64.h"
#include "platform/base/Hash.h"
#include "platform/base/Log.h"
#include "platform/base/SecureRandom.h"
#include "platform/scene/Random.h"
#include "platform/services/Preferences.h"
#include "platform/services/RemoteSettings.h"

namespace kelvora {
namespace {

using platform::Preferences;

constexpr std::string_view kClaveInstalacion = "Juego";
constexpr std::string_view kSufijoCheck = "CK";

// Clave("EstadoBruja", 3) gives "EstadoBruja3". These strings are the stored key names: changing a
// prefix makes values saved under the old one unreachable.
std::string Clave(std::string_view prefijo, int numero) {
  std::string k(prefijo);
  k += std::to_string(numero);
  return k;
}

std::string ClaveCheck(std::string_view nombrePP) {
  std::string k(nombrePP);
  k += kSufijoCheck;
  return k;
}

// Hashes the value's text followed by the install key; the number 5 goes in as "5". Changing the
// order, the number format or the encoding would make the checks already stored fail, and those
// values would fall back to their defaults. The first call may create and store the install key.
std::string Check(std::string_view textoValor) {
  std::string datos(textoValor);
  datos += DataManager::Inicializar();
  auto digest = platform::Hash::Sha1(datos);
  return platform::Base64::Encode(
      std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size()));
}

std::string StoredCheck(std::string_view nombrePP) {
  return Preferences::GetString(ClaveCheck(nombrePP), "");
}

bool EsIdiomaVoz(std::string_view idioma) { return IndiceVoz(idioma) >= 0; }

}  // namespace

// ---------------------------------------------------------------- hooks

platform::Hook<void()> DataManager::ProgresoCambiado{"DataManager::ProgresoCambiado"};
platform::Hook<std::string()> DataManager::IdiomaDelSistema{"DataManager::IdiomaDelSistema"};

void DataManager::NotificarCambio(bool isRemoteProgress) {
  if (isRemoteProgress) return;
  if (ProgresoCambiado) {
    ProgresoCambiado();
  } else {
    platform::Log::Warning("ProgressManager: Instance is null");
  }
}

// ---------------------------------------------------------------- primitives

std::string DataManager::Inicializar() {
  // An existing key must be returned unchanged, since the stored checks were computed with it.
  // Once a new key replaces it, values saved before no longer match and return to their defaults
  // as they are read.
  if (Preferences::HasKey(kClaveInstalacion)) {
    std::string key = Preferences::GetString(kClaveInstalacion, "");
    if (!key.empty()) return key;
    platform::Log::Warning("DataManager: install key unreadable, a new one is made");
  }
  // Any non-negative number will do; the secure source keeps installations apart even when the
  // game generator was seeded the same way.
  std::uint64_t n = 0;
  // The secure source can come back without a number; the game generator then supplies one from
  // the smaller range up to 0x7FFFFFFF.
  if (auto r = platform::SecureRandom::Uniform(0, 0x7FFFFFFFFFFFFFFFull)) {
    n = *r;
  } else {
    n = static_cast<std::uint64_t>(platform::Random::RangeInclusive(0, 0x7FFFFFFF));
  }
  auto digest = platform::Hash::Sha1(std::to_string(n));
  std::string key = platform::Base64::Encode(
      std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size()));
  // Written directly and without a companion: Guardar needs Check, Check needs this method, and
  // with "Juego" still absent that would recurse without end.
  Preferences::SetString(kClaveInstalacion, key);
  return key;
}

// A value and its check go in one transaction: a crash leaves both old or both new, never a
// value that fails its check and so reads as its default.
bool DataManager::Guardar(std::string_view nombrePP, int valor) {
  // Computed before the transaction because Check may itself have to write the install key.
  const std::string c = Check(std::to_string(valor));
  const std::string claveCheck = ClaveCheck(nombrePP);
  if (Preferences::SetAll({{nombrePP, valor}, {claveCheck, std::string_view(c)}})) return true;
  platform::Log::Error("DataManager: saving \"" + std::string(nombrePP) + "\" failed; it keeps its last saved value");
  return false;
}

// A bool is stored as the int 1 or 0, so the same key can be read through the int or the bool form
// of Leer.
bool DataManager::Guardar(std::string_view nombrePP, bool valor) { return Guardar(nombrePP, valor ? 1 : 0); }

bool DataManager::Guardar(std::string_view nombrePP, std::string_view valor) {
  const std::string c = Check(valor);
  const std::string claveCheck = ClaveCheck(nombrePP);
  if (Preferences::SetAll({{nombrePP, valor}, {claveCheck, std::string_view(c)}})) return true;
  platform::Log::Error("DataManager: saving \"" + std::string(nombrePP) + "\" failed; it keeps its last saved value");
  return false;
}

bool DataManager::EnUnaVez(const std::function<void()>& guardar) {
  const bool junto = Preferences::Begin();
  guardar();
  const bool ok = Preferences::Commit();
  if (junto && !ok) platform::Log::Error("DataManager: a group of saves failed; none of it is saved");
  return junto && ok;
}

// On an empty store Leer("Estrellas", 0) takes 0 as the value, finds no matching companion, saves
// 0 with its check and returns 0; the next read matches and writes nothing. A stored value whose
// check differs is overwritten the same way. The fallback is returned even if saving it failed.
int DataManager::Leer(std::string_view nombrePP, int fallbackValue) {
  const int v = Preferences::HasKey(nombrePP) ? Preferences::GetInt(nombrePP, fallbackValue)
                                              : fallbackValue;
  if (Check(std::to_string(v)) == StoredCheck(nombrePP)) return v;
  Guardar(nombrePP, fallbackValue);
  return fallbackValue;
}

// Any stored number above 0 reads as true: 2 is true, 0 and -1 are false.
bool DataManager::Leer(std::string_view nombrePP, bool fallbackValue) {
  return Leer(nombrePP, fallbackValue ? 1 : 0) > 0;
}

// Same steps as the int form, with the check taken over the text itself.
std::string DataManager::Leer(std::string_view nombrePP, std::string_view fallbackValue) {
  std::string v = Preferences::HasKey(nombrePP) ? Preferences::GetString(nombrePP, fallbackValue)
                                                : std::string(fallbackValue);
  if (Check(v) == StoredCheck(nombrePP)) return v;
  Guardar(nombrePP, fallbackValue);
  return std::string(fallbackValue);
}

// Tests presence only; whether the check matches is left to Leer. A value stored without its
// companion counts as absent and is overwritten with the default.
bool DataManager::Existe(std::string_view nombrePP, int valorPorDefecto) {
  if (Preferences::HasKey(nombrePP) && Preferences::HasKey(ClaveCheck(nombrePP))) return true;
  Guardar(nombrePP, valorPorDefecto);
  return false;
}

bool DataManager::Existe(std::string_view nombrePP, bool valorPorDefecto) {
  return Existe(nombrePP, valorPorDefecto ? 1 : 0);
}

bool DataManager::Existe(std::string_view nombrePP, std::string_view valorPorDefecto) {
  if (Preferences::HasKey(nombrePP) && Preferences::HasKey(ClaveCheck(nombrePP))) return true;
  Guardar(nombrePP, valorPorDefecto);
  return false;
}

// ---------------------------------------------------------------- progress values

int DataManager::GetModo() { return Leer("Modo", 0); }

void DataManager::SetModo(int _modo, bool isRemoteProgress) {
  // Setting the mode already stored ends here, so repeating mode 1 does not put "TipoPuzle" back
  // to 3.
  if (_modo == GetModo()) return;
  Guardar("Modo", _modo);
  // Saved before the report, so the handler finds the mode and the puzzle kind already consistent.
  if (_modo == 1) Guardar("TipoPuzle", 3);
  NotificarCambio(isRemoteProgress);
}

int DataManager::Edad() { return Leer("Edad", 0); }
// Saves without comparing or reporting; SetEdad is the one that tells the progress handler.
void DataManager::Edad(int valor) { Guardar("Edad", valor); }

void DataManager::SetEdad(int _edad, bool isRemoteProgress) {
  if (_edad == Edad()) return;
  Edad(_edad);
  NotificarCambio(isRemoteProgress);
}

int DataManager::GetEstrellas() { return Leer("Estrellas", 0); }

void DataManager::SetEstrellas(int estrellas, bool isRemoteProgress) {
  // The comparison goes through the getter, which stores the default on a first read. Setting 0 on
  // a fresh store therefore leaves 0 saved and reports nothing.
  if (estrellas == GetEstrellas()) return;
  Guardar("Estrellas", estrellas);
  NotificarCambio(isRemoteProgress);
}

// Each number has its own key, and one never stored starts in state 1, not 0.
int DataManager::GetEstadoBruja(int numeroBruja) { return Leer(Clave("EstadoBruja", numeroBruja), 1); }

void DataManager::SetEstadoBruja(int numeroBruja, int estadoBruja, bool isRemoteProgress) {
  if (estadoBruja == GetEstadoBruja(numeroBruja)) return;
  Guardar(Clave("EstadoBruja", numeroBruja), estadoBruja);
  NotificarCambio(isRemoteProgress);
}

int DataManager::GetPuntosBruja(int numeroBruja) { return Leer(Clave("PuntosBruja", numeroBruja), 0); }

void DataManager::SetPuntosBruja(int numeroBruja, int puntosBruja, bool isRemoteProgress) {
  if (puntosBruja == GetPuntosBruja(numeroBruja)) return;
  Guardar(Clave("PuntosBruja", numeroBruja), puntosBruja);
  NotificarCambio(isRemoteProgress);
}

bool DataManager::GetMinijuego(int numeroBruja) { return Leer(Clave("Minijuego", numeroBruja), false); }

void DataManager::SetMinijuego(int numeroBruja, int minijuego, bool isRemoteProgress) {
  if ((minijuego == 1) == GetMinijuego(numeroBruja)) return;
  Guardar(Clave("Minijuego", numeroBruja), minijuego);
  NotificarCambio(isRemoteProgress);
}

// Converts and defers to the int overload, so comparison, saving and report happen once, there.
void DataManager::SetMinijuego(int numeroBruja, bool minijuego, bool isRemoteProgress) {
  SetMinijuego(numeroBruja, minijuego ? 1 : 0, isRemoteProgress);
}

// ---------------------------------------------------------------- locks and selection

bool DataManager::GetBloqueoBruja(int numeroBruja) { return Leer(Clave("BloqueoBruja", numeroBruja), true); }
void DataManager::SetBloqueoBruja(int numeroBruja, bool bloqueada) {
  Guardar(Clave("BloqueoBruja", numeroBruja), bloqueada);
}
// Keeps the number as given; GetBloqueoBruja reads any value above 0 as locked. The int overloads
// for characters and tutorials work the same way.
void DataManager::SetBloqueoBruja(int numeroBruja, int bloqueada) {
  Guardar(Clave("BloqueoBruja", numeroBruja), bloqueada);
}

// The default is true, so a puzzle with no stored value counts as locked until 0 is saved for it.
bool DataManager::GetBloqueoZonaDidactica(int numeropuzzle) {
  return Leer(Clave("BloqueoZonaDidactica", numeropuzzle), true);
}
void DataManager::SetBloqueoZonaDidactica(int numeropuzzle, int bloqueada) {
  Guardar(Clave("BloqueoZonaDidactica", numeropuzzle), bloqueada);
}

bool DataManager::GetBloqueoPersonaje(int numeroPersonaje) {
  return Leer(Clave("BloqueoPersonaje", numeroPersonaje), true);
}
void DataManager::SetBloqueoPersonaje(int numeroPersonaje, bool bloqueado) {
  Guardar(Clave("BloqueoPersonaje", numeroPersonaje), bloqueado);
}
void DataManager::SetBloqueoPersonaje(int numeroPersonaje, int bloqueado) {
  Guardar(Clave("BloqueoPersonaje", numeroPersonaje), bloqueado);
}

// Existe fills in a missing value or companion; Leer still has to follow, because only it compares
// the check.
int DataManager::GetBrujaSeleccionada() {
  Existe("BrujaSeleccionada", 1);
  return Leer("BrujaSeleccionada", 1);
}
void DataManager::SetBrujaSeleccionada(int bruja) { Guardar("BrujaSeleccionada", bruja); }

int DataManager::GetPersonaje() { return Leer("Personaje", 0); }
void DataManager::SetPersonaje(int personaje) { Guardar("Personaje", personaje); }

bool DataManager::GetTutorial(int personaje) { return Leer(Clave("TutorialMostrado", personaje), false); }
void DataManager::SetTutorial(int personaje, bool mostrado) {
  Guardar(Clave("TutorialMostrado", personaje), mostrado);
}
void DataManager::SetTutorial(int personaje, int mostrado) {
  Guardar(Clave("TutorialMostrado", personaje), mostrado);
}

// ---------------------------------------------------------------- language, voice and sound

std::string DataManager::GetIdioma() {
  std::string porDefecto = "en";
  if (!Preferences::HasKey("Idioma")) {
    // Without a source (no language layer), the device is taken for an English one.
    if (IdiomaDelSistema) porDefecto = IdiomaDelSistema();
  }
  return Leer("Idioma", porDefecto);
}

void DataManager::SetIdioma(std::string_view idioma) { Guardar("Idioma", idioma); }

// The first read settles the voice language for good, and GetIdioma may store "Idioma" on the way.
// With "jp" as the interface language there is no voice, so speech is switched off and "en" is
// stored; with "es" the voice becomes "es" and the voice switch is left alone.
std::string DataManager::IdiomaVoz() {
  if (!Preferences::HasKey("IdiomaVoz")) {
    std::string v = GetIdioma();
    if (!EsIdiomaVoz(v)) {
      // Storing "Voz" explicitly keeps its own first read from copying "Sonido" and turning speech
      // on. It runs only on this first read, so speech can be switched on again later.
      Voz(false);
      v = "en";
    }
    Guardar("IdiomaVoz", v);
  }
  return Leer("IdiomaVoz", "en");
}

// A code without a voice is ignored and the stored one stays.
void DataManager::IdiomaVoz(std::string_view idioma) {
  if (EsIdiomaVoz(idioma)) Guardar("IdiomaVoz", idioma);
}

bool DataManager::Voz() {
  // Copies the sound setting once: with "Sonido" at 0 the voice starts off too. From then on the
  // two keys change independently.
  if (!Preferences::HasKey("Voz")) Guardar("Voz", Leer("Sonido", 1));
  return Leer("Voz", 1) == 1;
}

void DataManager::Voz(bool activa) { Guardar("Voz", activa); }

bool DataManager::GetSonido() {
  Existe("Sonido", 1);
  return Leer("Sonido", 1) == 1;
}

void DataManager::SetSonido(bool activo) { Guardar("Sonido", activo); }

bool DataManager::GetPatronesColor() { return Leer("PatronesColor", 0) == 1; }

void DataManager::SetPatronesColor(bool activos) { Guardar("PatronesColor", activos); }

// Any non-zero number counts as seen, negatives included, unlike the bool form of Leer, which
// wants a value above 0.
bool DataManager::GetCinematica() {
  Existe("Cinematica", 0);
  return Leer("Cinematica", 0) != 0;
}

void DataManager::SetCinematica(int vista) { Guardar("Cinematica", vista); }

// ---------------------------------------------------------------- exercise progression

int DataManager::GetTipoPuzle() { return Leer("TipoPuzle", 1); }

void DataManager::AvanzarTipoPuzle() {
  Existe("TipoPuzle", 1);
  // From the 3 that SetModo stores for mode 1, the next step is 4 and the one after that 1.
  const int a = Leer("TipoPuzle", 1);
  // Anything outside 1..3 (a stored 4, 9, or a kind below 1) starts the round again at 1.
  Guardar("TipoPuzle", (a >= 4 || a < 1) ? 1 : a + 1);
}

// A saved level outside 1..3 counts as the nearest of them, also as the start of a step.
namespace {
int NivelEnRango(int nivel) { return std::clamp(nivel, 1, 3); }
}  // namespace

int DataManager::GetNivelSuma() { return Leer("NivelSuma", 1); }
void DataManager::SetNivelSuma(int nivel) { Guardar("NivelSuma", NivelEnRango(nivel)); }
void DataManager::AvanzarNivelSuma() { SetNivelSuma(NivelEnRango(GetNivelSuma()) + 1); }
void DataManager::BajarNivelSuma() { SetNivelSuma(NivelEnRango(GetNivelSuma()) - 1); }

int DataManager::GetNivelResta() { return Leer("NivelResta", 1); }
void DataManager::SetNivelResta(int nivel) { Guardar("NivelResta", NivelEnRango(nivel)); }
void DataManager::AvanzarNivelResta() { SetNivelResta(NivelEnRango(GetNivelResta()) + 1); }
void DataManager::BajarNivelResta() { SetNivelResta(NivelEnRango(GetNivelResta()) - 1); }

// ---------------------------------------------------------------- review prompt counters

bool DataManager::OfrecerValorar() { return Leer("OfrecerValorar", true); }
void DataManager::OfrecerValorar(bool ofrecer) { Guardar("OfrecerValorar", ofrecer); }

int DataManager::NumeroOportunidadValorar() { return Leer("NumeroOportunidadValorar", 0); }
void DataManager::NumeroOportunidadValorar(int numero) { Guardar("NumeroOportunidadValorar", numero); }

// The value is chosen once and stored, so later calls return the same number instead of drawing
// again. Existe first writes -1 as a placeholder, which the chosen number then replaces. A remote
// 0 is accepted; only a negative one leads to the random draw.
int DataManager::MomentoDeOfrecerValorar() {
  constexpr std::string_view kClave = "MomentoDeOfrecerValorar";
  int v = -1;
  if (!Existe(kClave, -1)) {
    v = platform::RemoteSettings::GetInt(std::string(kClave), -1);
    if (v < 0) v = platform::Random::RangeInclusive(2, 7);
    Guardar(kClave, v);
  }
  return Leer(kClave, v);
}

void DataManager::MomentoDeOfrecerValorar(int momento) { Guardar("MomentoDeOfrecerValorar", momento); }

// ---------------------------------------------------------------- account records

std::string DataManager::KVLoginUserMail() { return Leer(KV_LOGIN_USERMAIL, ""); }
void DataManager::KVLoginUserMail(std::string_view mail) { Guardar(KV_LOGIN_USERMAIL, mail); }
std::string DataManager::KVLoginPasskey() { return Leer(KV_LOGIN_PASSKEY, ""); }
void DataManager::KVLoginPasskey(std::string_view passkey) { Guardar(KV_LOGIN_PASSKEY, passkey); }
// The check covers the whole text, so each read and write hashes the full JSON and costs more as
// it grows.
std::string DataManager::KVProgressStatusJSON() { return Leer(KV_PROGRESS_GAME_DATA_JSON, ""); }
// Saves without calling NotificarCambio, so storing the progress record does not itself count as a
// progress change.
void DataManager::KVProgressStatusJSON(std::string_view json) {
  Guardar(KV_PROGRESS_GAME_DATA_JSON, json);
}

}  // namespace kelvora
