// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/render/ColorPattern.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kelvora::platform {
namespace {

// Inside the band [0, width) of a repeating period, as 0 or 1.
float Band(float v, float period, float width) {
  const float m = v - period * std::floor(v / period);
  return m < width ? 1.f : 0.f;
}

}  // namespace

std::string_view ColorPattern::Name(int kind) {
  static constexpr std::string_view kNames[Count] = {"horizontal stripes", "dots", "checks",
                                                     "waves", "diagonal stripes", "vertical stripes",
                                                     "rings", "grid"};
  return kind >= 0 && kind < Count ? kNames[kind] : "none";
}

float ColorPattern::Coverage(int kind, float x, float y, int width, int height) {
  // About six marks across the picture's height, never finer than a few pixels.
  const float cell = std::max(6.f, static_cast<float>(height) / 5.5f);
  switch (kind) {
    case HorizontalStripes: return Band(y, cell, cell * 0.45f);
    case VerticalStripes: return Band(x, cell, cell * 0.45f);
    case DiagonalStripes: return Band(x + y, cell * 1.2f, cell * 0.55f);
    case Checks: return Band(x, cell * 1.4f, cell * 0.7f) != Band(y, cell * 1.4f, cell * 0.7f) ? 1.f : 0.f;
    case Grid: return std::max(Band(x, cell * 1.2f, cell * 0.24f), Band(y, cell * 1.2f, cell * 0.24f));
    case Dots: {
      // Rows of small dots, close together, every other row shifted by half a step.
      const float step = cell * 0.8f;
      const float row = std::floor(y / step);
      const float sx = x + (static_cast<int>(row) % 2 != 0 ? step * 0.5f : 0.f);
      const float cx = step * (std::floor(sx / step) + 0.5f), cy = step * (row + 0.5f);
      return std::hypot(sx - cx, y - cy) < step * 0.3f ? 1.f : 0.f;
    }
    case Waves: {
      const float shift = std::sin(x * 2 * std::numbers::pi_v<float> / (cell * 1.6f)) * cell * 0.3f;
      return Band(y + shift, cell, cell * 0.4f);
    }
    case Rings: {
      const float d = std::hypot(x - static_cast<float>(width) * 0.5f, y - static_cast<float>(height) * 0.5f);
      return Band(d, cell * 1.4f, cell * 0.6f);
    }
    default: return 0.f;
  }
}

void ColorPattern::CutToFill(SDL_Surface* s, int kind) {
  if (!s || s->format->format != SDL_PIXELFORMAT_RGBA32) return;
  const bool locked = SDL_MUSTLOCK(s) && SDL_LockSurface(s) == 0;
  for (int y = 0; y < s->h; ++y) {
    auto* row = static_cast<Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
    for (int x = 0; x < s->w; ++x) {
      Uint8* p = row + x * 4;
      // The tintable fill is the light part of the picture; the outline and dark details stay
      // free of marks.
      const int lightest = std::min({p[0], p[1], p[2]});
      float cover = 0;
      if (p[3] > 0 && lightest >= 200) {
        // Four samples a pixel: smooth edges on the marks.
        for (float dy : {0.25f, 0.75f})
          for (float dx : {0.25f, 0.75f})
            cover += Coverage(kind, static_cast<float>(x) + dx, static_cast<float>(y) + dy, s->w, s->h);
        cover *= 0.25f;
      }
      const auto a = static_cast<Uint8>(std::lround(cover * static_cast<float>(p[3])));
      p[0] = p[1] = p[2] = a > 0 ? 255 : 0;
      p[3] = a;
    }
  }
  if (locked) SDL_UnlockSurface(s);
}

}  // namespace kelvora::platform
