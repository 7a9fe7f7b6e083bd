// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A display backend that hands every frame to two others at once, so tests can compare the two
// pictures of the same frame.
#include "platform/render/DisplayBackend.h"

namespace kelvora::testing {

class BothBackends : public platform::DisplayBackend {
public:
  BothBackends(platform::DisplayBackend& a, platform::DisplayBackend& b) : a_(a), b_(b) {}
  int width() const override { return a_.width(); }
  int height() const override { return a_.height(); }
  void BeginFrame(platform::Color clear) override {
    a_.BeginFrame(clear);
    b_.BeginFrame(clear);
  }
  void Draw(const platform::DrawCall& call) override {
    a_.Draw(call);
    b_.Draw(call);
  }
  void EndFrame() override {
    a_.EndFrame();
    b_.EndFrame();
  }

private:
  platform::DisplayBackend& a_;
  platform::DisplayBackend& b_;
};

}  // namespace kelvora::testing
