// SPDX-License-Identifier: GPL-3.0-or-later
// The forest menu at the edges a child reaches with real taps: a message over the house, and
// what stays saved of a delivery.
#include "MenuFixture.h"

namespace kelvora::testing {
namespace {

TEST_F(MenuTest, TappingAnotherCharacterWhileTheLockedMessageShowsTakesItAtOnce) {
  Abrir({}, [](KelvoraManager&) {
    DataManager::SetPersonaje(0);
    DataManager::SetMinijuego(2, true, false);  // the mother is open, the little one and the father are not
  });
  menu->EntradaMenu("play-titulo");
  menu->EntradaSeleccion(1);
  Asentar();
  ASSERT_EQ(estado(), Estado::PedirForma);

  Tocar("BotonPersonaje1");
  ASSERT_EQ(estado(), Estado::MensajeBloqueoPeronaje);
  Segundos(1);
  // Another locked one: its message, and the hide counts its 5 s from this tap.
  Tocar("BotonPersonaje3");
  EXPECT_EQ(estado(), Estado::MensajeBloqueoPeronaje);
  EXPECT_EQ(menu->def().MensajesBloqueoPersonajes->GetInteger("Personaje"), 3);
  Segundos(4.5f);
  EXPECT_EQ(estado(), Estado::MensajeBloqueoPeronaje);
  // An open one: the message goes, the pending hide with it, and the mother walks in.
  Tocar("BotonPersonaje2");
  EXPECT_EQ(estado(), Estado::CambiandoPersonaje);
  EXPECT_FALSE(menu->IsInvoking("_autoOcultarMensaje"));
  EXPECT_EQ(DataManager::GetPersonaje(), 2);
  Segundos(2.5f);
  EXPECT_EQ(estado(), Estado::PedirForma);
  // The house's own buttons answer through the message too.
  Tocar("BotonPersonaje1");
  ASSERT_EQ(estado(), Estado::MensajeBloqueoPeronaje);
  Tocar("BotonAtrasCasa");
  EXPECT_EQ(estado(), Estado::Bosque);
}

}  // namespace
}  // namespace kelvora::testing
