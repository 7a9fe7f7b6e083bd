// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/render/NullBackend.h"

#include "platform/input/Input.h"

namespace kelvora::platform {

// Tallies draw calls and triangles without rendering; BeginFrame clears the per-frame counts but
// not the running totals.
NullBackend::NullBackend(int width, int height) : width_(width), height_(height) {
  Input::SetScreenSize(static_cast<float>(width), static_cast<float>(height));
}

void NullBackend::BeginFrame(Color clear) {
  clear_ = clear;
  drawCalls_ = 0;
  triangles_ = 0;
}

void NullBackend::Draw(const DrawCall& call) {
  ++drawCalls_;
  ++totalDrawCalls_;
  // Indices decide when present: 4 vertices with 6 indices count as 2 triangles.
  triangles_ += static_cast<int>((call.indices.empty() ? call.vertices.size() : call.indices.size()) / 3);
}

}  // namespace kelvora::platform
