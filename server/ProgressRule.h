// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which progress copy wins. A device's first synchronisation takes the account's copy when there
// is one; otherwise the sent copy wins when it is strictly newer or identical. On a tie with
// different content the account's copy wins, so that two devices converge instead of flipping.
#include <optional>

#include "server/Storage.h"

namespace kelvora::server {

class ProgressRule {
public:
  static bool SentWins(const std::optional<StoredProgress>& server, const StoredProgress& sent, bool setup);
};

}  // namespace kelvora::server
