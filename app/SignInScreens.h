// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// --sign-in STATE: the forest menu with the sign-in panel opened and held in one state, for
// screenshots and for looking at the panel on any screen and language. STATE is a window (MAIL,
// REGISTER, CODE, UNLINK, CONGRATULATIONS, WAITING_FIRST_CHECK), LOADING (the main button as its
// loading circle) or a pop-up (MAIL_NOT_VALID, ACCEPT_PRIVACY_POLICY, ...). Nothing is sent.
#include <string>
#include <vector>

namespace kelvora::platform {
class Engine;
}

namespace kelvora {

/// The states --sign-in takes.
std::vector<std::string> SignInScreenStates();
/// Loads the start-up scene on the way to the menu; false (with `error`) for an unknown state.
bool StartSignInScreen(platform::Engine& engine, const std::string& state, std::string* error);
/// Runs after every frame: opens and stages the panel once the menu has settled.
void SignInScreenStep();

}  // namespace kelvora
