// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Draws nothing and counts what it was given: headless runs, tests and benchmarks.
#include "platform/render/DisplayBackend.h"

namespace kelvora::platform {

class NullBackend : public DisplayBackend {
public:
  explicit NullBackend(int width = 1920, int height = 1080);
  int width() const override { return width_; }
  int height() const override { return height_; }
  bool showsPictures() const override { return false; }
  void BeginFrame(Color clear) override;
  void Draw(const DrawCall& call) override;
  void EndFrame() override { ++frames_; }

  /// Draw calls and triangles of the last frame; frames ended so far.
  int drawCalls() const { return drawCalls_; }
  int triangles() const { return triangles_; }
  long long frames() const { return frames_; }
  long long totalDrawCalls() const { return totalDrawCalls_; }
  Color lastClear() const { return clear_; }

private:
  int width_, height_;
  int drawCalls_ = 0, triangles_ = 0;
  long long frames_ = 0, totalDrawCalls_ = 0;
  Color clear_;
};

}  // namespace kelvora::platform
