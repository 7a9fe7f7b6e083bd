// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Names of form fields, reply fields and result values, as both sides write them.
#include <string_view>

namespace kelvora::protocol {

namespace field {
inline constexpr std::string_view kMail = "mail";
inline constexpr std::string_view kChecksum = "cs";
inline constexpr std::string_view kLang = "lang";
inline constexpr std::string_view kAcceptsPrivacy = "accepts_privacy";
inline constexpr std::string_view kCode = "otp";
inline constexpr std::string_view kDevice = "device";
inline constexpr std::string_view kModel = "model";
inline constexpr std::string_view kApp = "app";
inline constexpr std::string_view kPasskey = "passkey";
inline constexpr std::string_view kProgress = "progress";
inline constexpr std::string_view kTimestamp = "timestamp";
inline constexpr std::string_view kSetup = "setup";
inline constexpr std::string_view kGame = "game";
inline constexpr std::string_view kPlatform = "platform";
inline constexpr std::string_view kUnit = "unit";
inline constexpr std::string_view kAdFormat = "format";
inline constexpr std::string_view kChildDirected = "child_directed";
inline constexpr std::string_view kBatch = "batch";
}  // namespace field

namespace reply {
inline constexpr std::string_view kResult = "result";
inline constexpr std::string_view kPasskey = "passkey";
inline constexpr std::string_view kChecksum = "cs";
/// With "no": why, when it is not the request's answer ("checksum": made with another salt).
inline constexpr std::string_view kReason = "reason";
inline constexpr std::string_view kProgress = "progress";
inline constexpr std::string_view kTimestamp = "timestamp";
inline constexpr std::string_view kPercentageToDisplay = "percentageToDisplay";
inline constexpr std::string_view kAds = "ads";
inline constexpr std::string_view kImageUrl = "imageURL";
inline constexpr std::string_view kClickedLinkUrl = "clickedLinkURL";
inline constexpr std::string_view kFormat = "format";
inline constexpr std::string_view kImage = "image";
}  // namespace reply

namespace result {
inline constexpr std::string_view kOk = "ok";
inline constexpr std::string_view kNo = "no";
inline constexpr std::string_view kUpdate = "update";
/// Sent with HTTP 429 when a client asks for codes too often; the game treats it as a failure.
inline constexpr std::string_view kLimit = "limit";
}  // namespace result

/// The ads request names the game it is shown in.
inline constexpr std::string_view kAdsGameName = "pebblo";

}  // namespace kelvora::protocol
