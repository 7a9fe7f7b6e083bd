// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/ProgressRule.h"

namespace kelvora::server {

// Decides by the first matching test whether sent progress replaces the stored copy: during setup
// even a newer one loses to it.
bool ProgressRule::SentWins(const std::optional<StoredProgress>& server, const StoredProgress& sent,
                            bool setup) {
  if (!server) return true;
  if (setup) return false;
  if (sent.timestamp > server->timestamp) return true;
  return sent.progress == server->progress;
}

}  // namespace kelvora::server
