// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the level scene's templates write their animator controllers with: clips, curves,
// animated properties and the animator itself, under the short names the templates use.
#include "platform/anim/AnimatedProperty.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/scene/Object.h"

namespace kelvora::plantillas {

using platform::AnimatedProperty;
using platform::AnimationClip;
using platform::AnimationCurve;
using platform::Object;

}  // namespace kelvora::plantillas
