// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The device's record of its synchronised progress, saved as compact JSON under
// "KV_PROGRESS_GAME_DATA_JSON": the time of the last local change (or the server's time stamp of a
// copy taken over), whether this device has yet to synchronise once, whether a change waits to be
// sent, and the progress itself.
#include <optional>
#include <string>
#include <string_view>

#include "online/KVUserProgressData.h"

namespace kelvora {

struct KVUserProgressStatus {
  std::string lastTimeStamp;     ///< Unix seconds, decimal; empty when no clock was there yet
  bool setup = true;             ///< no "ok" or accepted "update" from the server yet
  bool bHasBeenAChange = false;  ///< a change (or a start of the game) not sent yet
  KVUserProgressData progress;

  /// The JSON text of `progress`, as sent.
  std::string GetProgressAsJson() const { return progress.ToJson(); }
  /// {"lastTimeStamp":"..","setup":..,"bHasBeenAChange":..,"progress":{..}}, no spaces.
  std::string ToJson() const;
  /// Nothing when `text` is not such an object: a field of the wrong type or a progress that
  /// does not read. Missing fields keep their initial values.
  static std::optional<KVUserProgressStatus> FromJson(std::string_view text);
};

}  // namespace kelvora
