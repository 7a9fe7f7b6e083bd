// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The places a touch does something, as the scene stands now: every active interface piece with
// a pointer handler that listens (buttons, toggles, fields, pieces to drag) and every active world
// object whose colliders catch a touch for one of its components (Component::ReactsToTouch, or a
// TouchTarget marker for objects that another component reads touches for). Whole-screen input
// (steering with a finger anywhere) is not a touch area.
//
// Areas are in screen pixels as a screenshot shows them: x, y the top-left corner, y downwards.
// An area is the part of the screen a touch hits (the collider or the raycast rectangles, not
// the picture), cut to the screen; areas wholly off screen are left out, and so are those that a
// finger cannot reach anywhere because something stands in front of them (a panel's veil, the
// interface over the world).
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Component.h"

namespace kelvora::platform {

/// Marks an object whose colliders are touch targets read by another component (for instance a
/// controller that looks up the button under a finger by its layer).
class TouchTarget : public Component {
public:
  /// When set, the object is a target only while this says so (a button its reader heeds in
  /// some states only).
  std::function<bool()> Escucha;
  bool ReactsToTouch() const override { return !Escucha || Escucha(); }
};

struct TouchArea {
  std::string name;  // the object's name
  float x = 0, y = 0, w = 0, h = 0;
};

/// Every touch area of the loaded scene and the surviving objects, interface first (top-most
/// last), then the world in scene order. Needs an engine; empty without one.
std::vector<TouchArea> CollectTouchAreas();
/// `[{"name":…,"x":…,"y":…,"w":…,"h":…}, …]`
std::string TouchAreasJson(const std::vector<TouchArea>& areas);
/// Writes CollectTouchAreas() as JSON to `path`; false (with an error logged) when it cannot.
bool WriteTouchAreas(const std::string& path);

/// The two areas share some of the screen or stand less than `gap` pixels apart.
bool TouchAreasTooClose(const TouchArea& a, const TouchArea& b, float gap = 0);

}  // namespace kelvora::platform
