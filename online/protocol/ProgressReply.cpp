// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/protocol/ProgressReply.h"

#include "online/protocol/Checksum.h"
#include "online/protocol/Fields.h"
#include "online/protocol/JsonReply.h"

namespace kelvora::protocol {
using json_reply::PutIfAny;
using json_reply::Text;

// Builds, checks and serialises the reply to a progress request. Update signs progress, timestamp
// and device, but device isn't stored in the reply, so the receiver passes its own to
// IsSignedUpdateFor, which rebuilds the same base. Parse only reads the text; the signature stays
// unchecked until that call.
ProgressReply ProgressReply::Update(std::string_view progress, std::string_view timestamp,
                                    std::string_view device, std::string_view salt) {
  return {std::string(result::kUpdate), std::string(progress), std::string(timestamp),
          Checksum::Make(Checksum::UpdateReplyBase(progress, timestamp, device), salt)};
}

bool ProgressReply::IsSignedUpdateFor(std::string_view device, std::string_view salt) const {
  // Any result other than "update" gives false before a checksum is computed.
  return result == result::kUpdate &&
         Checksum::Matches(Checksum::UpdateReplyBase(progress, timestamp, device), salt, cs);
}

std::string ProgressReply::ToJson() const {
  // ordered_json keeps the keys in the order they are added here; plain json would sort them by
  // name.
  nlohmann::ordered_json j;
  j[std::string(reply::kResult)] = result;
  PutIfAny(j, reply::kProgress, progress);
  PutIfAny(j, reply::kTimestamp, timestamp);
  PutIfAny(j, reply::kChecksum, cs);
  return j.dump();
}

std::optional<ProgressReply> ProgressReply::Parse(std::string_view text) {
  auto j = json_reply::Object(text);
  if (!j) return std::nullopt;
  return ProgressReply{Text(*j, reply::kResult), Text(*j, reply::kProgress),
                       Text(*j, reply::kTimestamp), Text(*j, reply::kChecksum)};
}

}  // namespace kelvora::protocol
