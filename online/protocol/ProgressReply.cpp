#include "online/protocol/ProgressReply.h"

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

ProgressReply ProgressReply::Update(std::string_view progress, std::string_view timestamp,
                                    std::string_view device, std::string_view salt) {
  return {std::string(result::kUpdate), std::string(progress), std::string(timestamp),
          Checksum::Make(Checksum::UpdateReplyBase(progress, timestamp, device), salt)};
}

bool ProgressReply::IsSignedUpdateFor(std::string_view device, std::string_view salt) const {
  return result == result::kUpdate &&
         Checksum::Matches(Checksum::UpdateReplyBase(progress, timestamp, device), salt, cs);
}

std::string ProgressReply::ToJson() const {
  nlohmann::ordered_json j;
  j[std::string(reply::kResult)] = result;
  if (!progress.empty()) j[std::string(reply::kProgress)] = progress;
  if (!timestamp.empty()) j[std::string(reply::kTimestamp)] = timestamp;
  if (!cs.empty()) j[std::string(reply::kChecksum)] = cs;
  return j.dump();
}

std::optional<ProgressReply> ProgressReply::Parse(std::string_view text) {
  auto j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  return ProgressReply{Text(j, reply::kResult), Text(j, reply::kProgress),
                       Text(j, reply::kTimestamp), Text(j, reply::kChecksum)};
}

}  // namespace kelvora::protocol
