// SPDX-License-Identifier: GPL-3.0-or-later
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
/// POST unit, format ("banner" or "interstitial"), child_directed and the request's extras:
/// {"result":"ok","image":"/ads/pictures/NAME"} for one of our own creatives.
inline constexpr std::string_view kAdServe = "/ads/serve.php";
inline constexpr std::string_view kAdPictures = "/ads/pictures/";
/// POST batch={"id":...,"events":[{"day","name","params"}]}: {"result":"ok"} once counted.
inline constexpr std::string_view kAnalyticsBatch = "/analytics/batch.php";
/// GET; 200 while the server and its database answer.
inline constexpr std::string_view kHealth = "/health";

}  // namespace kelvora::protocol::path
