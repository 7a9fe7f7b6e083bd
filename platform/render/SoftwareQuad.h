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
/// receives the rectangle of pixels that may have changed (empty when none). With `part`, only
/// the pixels inside it are drawn, each exactly as drawing the whole quad inside `clip` draws it.
bool DrawSoftwareQuad(SDL_Surface* target, const SDL_Rect& clip, const SDL_Surface* picture,
                      const DisplayVertex (&corner)[4], BlendMode blend, SDL_Rect& drawn,
                      const SDL_Rect* part = nullptr);

/// Draws the part `src` of `picture` (in its own pixels; `mirrorX`/`mirrorY` turn that part
/// round) stretched over the rectangle `dst` of `target`, multiplied by `colour`: each pixel takes
/// the texel SDL's nearest stretch would give it. Rows are worked out whole: each texel row is
/// fetched and coloured once for all the screen rows that show it, then copied (opaque) or
/// blended. False, with nothing drawn, when `src` is not inside the picture or the formats are not
/// RGBA32 onto ARGB8888 or RGB888 (SoftwareStretchFits tells beforehand). With `part`, only the
/// pixels inside it are drawn, each as drawing the whole draws it.
bool DrawSoftwareStretch(SDL_Surface* target, const SDL_Surface* picture, const SDL_Rect& src, bool mirrorX,
                         bool mirrorY, const SDL_Rect& dst, Color colour, BlendMode blend,
                         const SDL_Rect* part = nullptr);
bool SoftwareStretchFits(const SDL_Surface* target, const SDL_Surface* picture, const SDL_Rect& src);

}  // namespace kelvora::platform
