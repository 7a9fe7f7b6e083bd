// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the level scene's templates write their animator controllers with: clips, curves,
// animated properties and the animator itself (their short names come with the building blocks).
#include "platform/anim/AnimatedProperty.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/scene/Object.h"
#include "scenes/templates/Piezas.h"
