// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a block of text sits relative to its point (text meshes) or its rectangle (interface).

namespace kelvora::platform {

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

/// Column 0 left, 1 centre, 2 right; row 0 upper, 1 middle, 2 lower.
constexpr int AnchorColumn(TextAnchor a) { return static_cast<int>(a) % 3; }
constexpr int AnchorRow(TextAnchor a) { return static_cast<int>(a) / 3; }

}  // namespace kelvora::platform
