// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/protocol/AccountReply.h"

#include "online/protocol/Checksum.h"
#include "online/protocol/Fields.h"
#include "online/protocol/JsonReply.h"

namespace kelvora::protocol {
using json_reply::PutIfAny;
using json_reply::Text;

// Builds, signs, checks and reads the account server's JSON replies. The login signature and its
// check both take their base from Checksum::LoginReplyBase, so one cannot change without the
// other. The braces fill the members in declaration order and leave reason empty.
AccountReply AccountReply::LoginOk(std::string_view device, std::string_view salt) {
  return {std::string(result::kOk), "", Checksum::Make(Checksum::LoginReplyBase(device), salt)};
}

bool AccountReply::IsSignedLoginFor(std::string_view device, std::string_view salt) const {
  // The signature covers the fixed word "ok", not the result received, so a "no" carrying a
  // matching cs must be turned down by the first test.
  return result == result::kOk && Checksum::Matches(Checksum::LoginReplyBase(device), salt, cs);
}

std::string AccountReply::ToJson() const {
  nlohmann::ordered_json j;
  j[std::string(reply::kResult)] = result;
  PutIfAny(j, reply::kPasskey, passkey);
  PutIfAny(j, reply::kChecksum, cs);
  PutIfAny(j, reply::kReason, reason);
  return j.dump();
}

std::optional<AccountReply> AccountReply::Parse(std::string_view text) {
  auto j = json_reply::Object(text);
  if (!j) return std::nullopt;
  // An object without "result" still parses; its result is then empty, neither "ok" nor "no".
  return AccountReply{Text(*j, reply::kResult), Text(*j, reply::kPasskey), Text(*j, reply::kChecksum),
                      Text(*j, reply::kReason)};
}

}  // namespace kelvora::protocol
