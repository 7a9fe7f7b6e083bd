// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The properties a clip's tracks can drive.

namespace kelvora::platform {

enum class AnimatedProperty {
  PositionX,  ///< local position, world units
  PositionY,
  PositionZ,
  RotationZ,  ///< local rotation, degrees
  ScaleX,     ///< local scale
  ScaleY,
  ColorR,  ///< channels of the first Colored component on the target, 0 to 1
  ColorG,
  ColorB,
  Alpha,
  Active,  ///< the object's active flag: on when the curve is above 0.5
};

/// Whether the property is a channel of a Colored component.
constexpr bool IsColorProperty(AnimatedProperty p) {
  return p == AnimatedProperty::ColorR || p == AnimatedProperty::ColorG ||
         p == AnimatedProperty::ColorB || p == AnimatedProperty::Alpha;
}

}  // namespace kelvora::platform
