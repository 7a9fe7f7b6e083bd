#pragma once
// The sign-in code in a mail as the server writes it to its outbox: the first run of exactly six
// digits after the headers, whatever the mail's language.
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace kelvora::test_support {

inline std::optional<std::string> CodeInMail(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  const std::string body = text.str();
  const std::size_t start = body.find("\r\n\r\n");
  for (std::size_t i = start == std::string::npos ? 0 : start; i < body.size(); ++i) {
    std::size_t j = i;
    while (j < body.size() && body[j] >= '0' && body[j] <= '9') ++j;
    if (j - i == 6) return body.substr(i, 6);
    if (j > i) i = j;
  }
  return std::nullopt;
}

}  // namespace kelvora::test_support
