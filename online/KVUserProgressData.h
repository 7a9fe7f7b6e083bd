// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The synchronised progress (stars, age, mode, six witches, four minigames) as the saved-data store
// holds it: filled from the store before it is sent, written back into it when the server's copy
// is taken over.
#include <optional>
#include <string_view>

#include "online/protocol/ProgressRecord.h"

namespace kelvora {

struct KVUserProgressData : protocol::ProgressRecord {
  /// Every field from the store: stars, age, mode, witches 1..6, minigames 1..4.
  void SetProgressFromPreferences();
  /// Every field into the store as remote progress (no change is reported back). The lists are
  /// written entry by entry for as many entries as they hold (entry i is witch / minigame i + 1).
  void SaveValuesToPreferences() const;

  /// A progress text as a device takes it over: every key present, short lists stay short.
  /// Nothing when it is not a JSON object, a key is missing or a value has the wrong type.
  static std::optional<KVUserProgressData> FromJson(std::string_view text);
};

}  // namespace kelvora
