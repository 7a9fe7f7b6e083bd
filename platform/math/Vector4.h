// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Four floats: material vector properties (a rectangle x min, y min, x max, y max; a colour).

namespace kelvora::platform {

struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;

  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_ = 0, float w_ = 0) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr bool operator==(const Vector4&) const = default;
};

}  // namespace kelvora::platform
