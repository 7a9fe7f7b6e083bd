// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reply of the ad network's request (path::kAdServe): {"result":"ok","format":F,"image":P}
// for one of our own creatives, where P is the picture's path on the server (or a whole address).
#include <optional>
#include <string>
#include <string_view>

namespace kelvora::protocol {

struct AdServeReply {
  std::string result;
  std::string format;
  std::string image;

  static AdServeReply Ok(std::string_view format, std::string_view image) {
    return {"ok", std::string(format), std::string(image)};
  }
  /// Compact JSON; empty fields are left out.
  std::string ToJson() const;
  /// Nothing when `text` is not a JSON object; absent or non-text fields read as empty text.
  static std::optional<AdServeReply> Parse(std::string_view text);
};

}  // namespace kelvora::protocol
