// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sign-in code in a mail file of the server's outbox.
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "online/protocol/CodeMail.h"

namespace kelvora::test_support {

inline std::optional<std::string> CodeInMail(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return protocol::CodeInMail(text.str());
}

}  // namespace kelvora::test_support
