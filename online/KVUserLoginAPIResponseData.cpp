// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/KVUserLoginAPIResponseData.h"

#include "online/protocol/AccountReply.h"
#include "platform/base/Log.h"

namespace kelvora {

std::optional<KVUserLoginAPIResponseData> KVUserLoginAPIResponseData::FromJson(std::string_view json) {
  auto reply = protocol::AccountReply::Parse(json);
  if (!reply) {
    // The body may carry a passkey, so it stays out of the log.
    platform::Log::Warning("LoginAPI: reply is not a JSON object (" + std::to_string(json.size()) + " bytes)");
    return std::nullopt;
  }
  return KVUserLoginAPIResponseData{std::move(reply->result), std::move(reply->passkey), std::move(reply->cs),
                                    std::move(reply->reason)};
}

}  // namespace kelvora
