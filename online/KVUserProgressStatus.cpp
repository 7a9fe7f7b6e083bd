// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/KVUserProgressStatus.h"

#include <nlohmann/json.hpp>

namespace kelvora {

// Turns the progress record into one JSON text and back. Writing joins the pieces by hand and
// leaves the quoting and escaping of the time stamp to the library. Reading starts from a record
// with its initial values and overwrites just the fields it finds, and one bad field rejects the
// whole text.
std::string KVUserProgressStatus::ToJson() const {
  // The progress goes in as the very text that is sent, so the saved record shows it verbatim.
  return "{\"lastTimeStamp\":" + nlohmann::json(lastTimeStamp).dump() + ",\"setup\":" + (setup ? "true" : "false") +
         ",\"bHasBeenAChange\":" + (bHasBeenAChange ? "true" : "false") + ",\"progress\":" + progress.ToJson() + "}";
}

std::optional<KVUserProgressStatus> KVUserProgressStatus::FromJson(std::string_view text) {
  // The false turns exceptions off: broken text gives a discarded value, tested next.
  auto j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  KVUserProgressStatus status;
  if (auto it = j.find("lastTimeStamp"); it != j.end()) {
    if (!it->is_string()) return std::nullopt;
    status.lastTimeStamp = it->get<std::string>();
  }
  for (auto [key, target] : {std::pair{"setup", &status.setup}, {"bHasBeenAChange", &status.bHasBeenAChange}}) {
    auto it = j.find(key);
    if (it == j.end()) continue;
    if (!it->is_boolean()) return std::nullopt;
    *target = it->get<bool>();
  }
  if (auto it = j.find("progress"); it != j.end()) {
    // The nested reader takes text, so the parsed part is written out again for it.
    auto progress = KVUserProgressData::FromJson(it->dump());
    if (!progress) return std::nullopt;
    status.progress = *progress;
  }
  return status;
}

}  // namespace kelvora
