// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the game's colours look to a colour-blind child, and how far apart two colours look.
// Dichromacy is simulated with Machado, Oliveira and Fernandes (2009) at severity 1.0, applied to
// linear RGB; distances are CIEDE2000 in CIELAB under D65. Used by the palette and pattern tests.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "platform/math/Color.h"

namespace kelvora::test {

// Measures how distinct two colours stay under each kind of sight. Difference drives the chain:
// each colour becomes doubles, passes through Simulate, is turned into Lab by ToLab, and the two
// results meet in DeltaE2000. Simulate hands back sRGB, so ToLab linearises again, and either step
// can be used alone. The functions keep no state, so the order of calls between pairs does not
// matter.
enum class Vision { Normal, Deuteranopia, Protanopia, Tritanopia };
inline constexpr std::array<Vision, 4> kVisions = {Vision::Normal, Vision::Deuteranopia,
                                                   Vision::Protanopia, Vision::Tritanopia};
inline const char* VisionName(Vision v) {
  switch (v) {
    case Vision::Normal: return "normal";
    case Vision::Deuteranopia: return "deuteranopia";
    case Vision::Protanopia: return "protanopia";
    case Vision::Tritanopia: return "tritanopia";
  }
  return "?";
}

struct Rgb {
  double r = 0, g = 0, b = 0;  // 0..1
};
struct Lab {
  double L = 0, a = 0, b = 0;
};

inline double ToLinear(double c) {
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
// The clamp is needed because the matrices can leave the range: pure green through kProtan gives a
// red of 1.052583 and a blue of -0.048116.
inline double ToSrgb(double c) {
  c = std::clamp(c, 0.0, 1.0);
  return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

/// The colour as a dichromat sees it (sRGB in, sRGB out).
inline Rgb Simulate(Rgb srgb, Vision v) {
  using M = std::array<std::array<double, 3>, 3>;
  // Rows are output channels and columns input channels. Each row of the three matrices sums to 1
  // within rounding, so greys, black and white stay as they are.
  static constexpr M kProtan = {{{0.152286, 1.052583, -0.204868},
                                 {0.114503, 0.786281, 0.099216},
                                 {-0.003882, -0.048116, 1.051998}}};
  static constexpr M kDeutan = {{{0.367322, 0.860646, -0.227968},
                                 {0.280085, 0.672501, 0.047413},
                                 {-0.011820, 0.042940, 0.968881}}};
  static constexpr M kTritan = {{{1.255528, -0.076749, -0.178779},
                                 {-0.078411, 0.930809, 0.147602},
                                 {0.004733, 0.691367, 0.303900}}};
  // Returns the input untouched, neither clamped nor rounded by a trip through linear RGB.
  if (v == Vision::Normal) return srgb;
  const M& m = v == Vision::Protanopia ? kProtan : v == Vision::Deuteranopia ? kDeutan : kTritan;
  const double lin[3] = {ToLinear(srgb.r), ToLinear(srgb.g), ToLinear(srgb.b)};
  double out[3];
  for (int i = 0; i < 3; ++i) out[i] = m[i][0] * lin[0] + m[i][1] * lin[1] + m[i][2] * lin[2];
  return {ToSrgb(out[0]), ToSrgb(out[1]), ToSrgb(out[2])};
}

inline Lab ToLab(Rgb srgb) {
  const double r = ToLinear(srgb.r), g = ToLinear(srgb.g), b = ToLinear(srgb.b);
  // Each divisor is the white point's value, so white gives x, y and z of about 1, hence L near
  // 100 and a and b near 0.
  const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
  const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
  const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
  // The straight piece avoids the cube root's steepness near zero; both pieces give 6/29 at the
  // threshold, so there is no jump.
  auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
  const double fx = f(x), fy = f(y), fz = f(z);
  return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

/// CIEDE2000 colour difference (kL = kC = kH = 1).
inline double DeltaE2000(Lab p, Lab q) {
  constexpr double kPi = std::numbers::pi;
  auto deg = [](double rad) { return rad * 180 / kPi; };
  auto rad = [](double d) { return d * kPi / 180; };
  const double c1 = std::hypot(p.a, p.b), c2 = std::hypot(q.a, q.b);
  const double cMean = (c1 + c2) / 2;
  const double c7 = std::pow(cMean, 7);
  // Near 0.5 for greyish pairs and near 0 for vivid ones, so a is stretched only where chroma is
  // low.
  const double gFactor = 0.5 * (1 - std::sqrt(c7 / (c7 + std::pow(25.0, 7))));
  const double a1 = p.a * (1 + gFactor), a2 = q.a * (1 + gFactor);
  const double cp1 = std::hypot(a1, p.b), cp2 = std::hypot(a2, q.b);
  auto hue = [&](double b, double a) {
    if (a == 0 && b == 0) return 0.0;
    double h = deg(std::atan2(b, a));
    return h < 0 ? h + 360 : h;
  };
  const double h1 = hue(p.b, a1), h2 = hue(q.b, a2);
  const double dL = q.L - p.L, dC = cp2 - cp1;
  double dh = 0;
  // A grey has no hue, so with zero chroma on either side the hue difference stays 0.
  if (cp1 * cp2 != 0) {
    dh = h2 - h1;
    // Takes the short way round the circle: hues 350 and 20 give -330, which becomes 30.
    if (dh > 180) dh -= 360;
    if (dh < -180) dh += 360;
  }
  const double dH = 2 * std::sqrt(cp1 * cp2) * std::sin(rad(dh / 2));
  const double lMean = (p.L + q.L) / 2, cpMean = (cp1 + cp2) / 2;
  double hMean = h1 + h2;
  if (cp1 * cp2 != 0) {
    // The mean must lie on the short arc too: 350 and 20 sum to 370, less 360 is 10, halved is 5,
    // not 185. With a grey, whose hue is 0, the sum is left unhalved and is simply the other
    // colour's hue.
    if (std::abs(h1 - h2) > 180) hMean += h1 + h2 < 360 ? 360 : -360;
    hMean /= 2;
  }
  const double t = 1 - 0.17 * std::cos(rad(hMean - 30)) + 0.24 * std::cos(rad(2 * hMean)) +
                   0.32 * std::cos(rad(3 * hMean + 6)) - 0.20 * std::cos(rad(4 * hMean - 63));
  const double dTheta = 30 * std::exp(-std::pow((hMean - 275) / 25, 2));
  const double cp7 = std::pow(cpMean, 7);
  const double rc = 2 * std::sqrt(cp7 / (cp7 + std::pow(25.0, 7)));
  // Equals 1 at mid lightness and about 1.75 at 0 or 100, so the same lightness step counts for
  // less near black or white.
  const double sl = 1 + 0.015 * std::pow(lMean - 50, 2) / std::sqrt(20 + std::pow(lMean - 50, 2));
  const double sc = 1 + 0.045 * cpMean, sh = 1 + 0.015 * cpMean * t;
  // Links chroma and hue differences, mostly for vivid blues: dTheta peaks at hue 275 and fades
  // quickly on both sides.
  const double rt = -std::sin(rad(2 * dTheta)) * rc;
  return std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) + std::pow(dH / sh, 2) +
                   rt * (dC / sc) * (dH / sh));
}

inline Rgb ToRgb(platform::Color c) { return {c.r, c.g, c.b}; }

/// How far apart two colours look to a child with the given vision.
inline double Difference(platform::Color x, platform::Color y, Vision v) {
  return DeltaE2000(ToLab(Simulate(ToRgb(x), v)), ToLab(Simulate(ToRgb(y), v)));
}

}  // namespace kelvora::test
