// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>
#include <vector>

#include "app/App.h"

// Hands over all arguments, program name included; RunApp's result becomes the exit code.
int main(int argc, char** argv) { return kelvora::RunApp(std::vector<std::string>(argv, argv + argc)); }
