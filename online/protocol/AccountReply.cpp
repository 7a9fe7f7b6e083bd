#include "online/protocol/AccountReply.h"

#include <nlohmann/json.hpp>

#include "online/protocol/Checksum.h"
#include "online/protocol/Fields.h"

namespace kelvora::protocol {
namespace {

std::string Text(const nlohmann::json& object, std::string_view key) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return {};
  return it->get<std::string>();
}

}  // namespace

AccountReply AccountReply::LoginOk(std::string_view device, std::string_view salt) {
  return {std::string(result::kOk), "", Checksum::Make(Checksum::LoginReplyBase(device), salt)};
}

bool AccountReply::IsSignedLoginFor(std::string_view device, std::string_view salt) const {
  return result == result::kOk && Checksum::Matches(Checksum::LoginReplyBase(device), salt, cs);
}

std::string AccountReply::ToJson() const {
  nlohmann::ordered_json j;
  j[std::string(reply::kResult)] = result;
  if (!passkey.empty()) j[std::string(reply::kPasskey)] = passkey;
  if (!cs.empty()) j[std::string(reply::kChecksum)] = cs;
  return j.dump();
}

std::optional<AccountReply> AccountReply::Parse(std::string_view text) {
  auto j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  return AccountReply{Text(j, reply::kResult), Text(j, reply::kPasskey), Text(j, reply::kChecksum)};
}

}  // namespace kelvora::protocol
