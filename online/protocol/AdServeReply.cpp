// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/protocol/AdServeReply.h"

#include "online/protocol/Fields.h"
#include "online/protocol/JsonReply.h"

namespace kelvora::protocol {
using json_reply::PutIfAny;
using json_reply::Text;

// Writes and reads the ad network's reply. The result is written even when empty, while an empty
// format or image is left out; Parse reads such a gap back as empty text, so both directions
// agree.
std::string AdServeReply::ToJson() const {
  nlohmann::ordered_json j;
  j[std::string(reply::kResult)] = result;
  PutIfAny(j, reply::kFormat, format);
  PutIfAny(j, reply::kImage, image);
  return j.dump();
}

std::optional<AdServeReply> AdServeReply::Parse(std::string_view text) {
  auto j = json_reply::Object(text);
  if (!j) return std::nullopt;
  return AdServeReply{Text(*j, reply::kResult), Text(*j, reply::kFormat), Text(*j, reply::kImage)};
}

}  // namespace kelvora::protocol
