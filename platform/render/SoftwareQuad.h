// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A picture turned, skewed or scaled as a whole, drawn straight into 32-bit pixels: the drawing
// path of the off-screen surface for pictures that are not upright rectangles. Each row of the
// quad is walked once, each pixel takes the texel under its centre (as SDL's software triangles
// do) and is blended in place, opaque texels simply copied; SDL's triangle filler tests every
// pixel of each triangle's bounding box, and took three times as long.
#include "platform/render/DisplayBackend.h"

struct SDL_Surface;
struct SDL_Rect;

namespace kelvora::platform {

/// Draws the quad with the corners `corner`, given in order round it, from `picture` (RGBA32,
/// straight alpha) into `target` (ARGB8888 or RGB888), inside `clip`. The corners must make a
/// parallelogram on screen whose texture coordinates follow it the same way (any picture moved,
/// turned, scaled or skewed as a whole). Their colours multiply the picture and must change
/// evenly across it (one colour, or a gradient from one side to the other).
/// False, with nothing drawn, when they do not: the caller then draws it another way. `drawn`
/// receives the rectangle of pixels that may have changed (empty when none).
bool DrawSoftwareQuad(SDL_Surface* target, const SDL_Rect& clip, const SDL_Surface* picture,
                      const DisplayVertex (&corner)[4], BlendMode blend, SDL_Rect& drawn);

/// Draws the part `src` of `picture` (in its own pixels; `mirrorX`/`mirrorY` turn that part
/// round) stretched over the rectangle `dst` of `target`, multiplied by `colour`: each pixel takes
/// the texel SDL's nearest stretch would give it. False, with nothing drawn, when `src` is not
/// inside the picture or the formats are not RGBA32 onto ARGB8888 or RGB888.
bool DrawSoftwareStretch(SDL_Surface* target, const SDL_Surface* picture, const SDL_Rect& src, bool mirrorX,
                         bool mirrorY, const SDL_Rect& dst, Color colour, BlendMode blend);

}  // namespace kelvora::platform
