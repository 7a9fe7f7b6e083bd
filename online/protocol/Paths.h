#pragma once
// Addresses on the account and ads server, relative to the server's base address (a setting).
#include <string_view>

namespace kelvora::protocol::path {

inline constexpr std::string_view kAccountBase = "/kvuser/";
inline constexpr std::string_view kMail = "/kvuser/kv-mail.php";
inline constexpr std::string_view kRegister = "/kvuser/kv-reg.php";
inline constexpr std::string_view kCode = "/kvuser/kv-otp.php";
inline constexpr std::string_view kLogin = "/kvuser/kv-login.php";
inline constexpr std::string_view kUnlink = "/kvuser/kv-unlink.php";
inline constexpr std::string_view kProgress = "/kvuser/kv-progress.php";
/// GET; the body is the server's time as a decimal Windows file time.
inline constexpr std::string_view kFileTime = "/filetime.php";
inline constexpr std::string_view kInHouseAds = "/inhouseads/pebblo/inhouseads.php";
/// Ad pictures are served below this folder; the ads list names them with full addresses.
inline constexpr std::string_view kInHouseAdPictures = "/inhouseads/pebblo/pictures/";
/// GET; 200 while the server and its database answer.
inline constexpr std::string_view kHealth = "/health";

}  // namespace kelvora::protocol::path
