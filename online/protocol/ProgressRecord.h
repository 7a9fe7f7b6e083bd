// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The synchronised progress (stars, age, mode, six witches, four minigames) and its compact JSON
// text, keys in the order stars, age, mode, witchStatus, witchScore, minigame.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvora::protocol {

struct ProgressRecord {
  static constexpr std::size_t kWitches = 6;
  static constexpr std::size_t kMinigames = 4;

  std::int32_t stars = 0;
  std::int32_t age = 0;
  std::int32_t mode = 0;
  std::vector<std::int32_t> witchStatus = std::vector<std::int32_t>(kWitches, 1);
  std::vector<std::int32_t> witchScore = std::vector<std::int32_t>(kWitches, 0);
  std::vector<bool> minigame = std::vector<bool>(kMinigames, false);

  /// Compact JSON, no spaces, keys in wire order.
  std::string ToJson() const;
  /// The server's check: a JSON object with all six keys, whole numbers from 0 to 2^31-1, six
  /// witch entries and four minigame flags. Other keys are ignored.
  static std::optional<ProgressRecord> ParseStrict(std::string_view text);
  /// What a device takes over: all six keys, whose lists may be shorter (they stay short) or
  /// longer (cut to six / four). Nothing when the text is not an object, a key is missing (its
  /// default would overwrite the child's value) or a value has the wrong type.
  static std::optional<ProgressRecord> ParseLenient(std::string_view text);

  bool operator==(const ProgressRecord&) const = default;
};

}  // namespace kelvora::protocol
