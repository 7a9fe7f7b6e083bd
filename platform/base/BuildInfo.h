// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the running program was built from, for --version and the first log line.
#include <string_view>

namespace kelvora::platform {

/// The release ("0.1.0").
std::string_view BuildVersion();
/// The source revision: the Git commit (with "+" when the tree had changes), or "unknown".
std::string_view BuildRevision();

}  // namespace kelvora::platform
