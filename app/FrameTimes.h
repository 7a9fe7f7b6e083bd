// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// --frame-times FILE: the pacing of a run as the game itself saw it, one line a frame, so that it
// can be read without outside tools. A header line "frame,work_ms,interval_ms", then for every
// frame its number (from 0), its work (from the frame's start to the end of its drawing: events,
// update, drawing and handing the picture over) and its interval (from the start of the frame
// before; empty on the first frame), in milliseconds.
#include <chrono>
#include <cstdio>
#include <string>

namespace kelvora {

class FrameTimes {
public:
  using Clock = std::chrono::steady_clock;

  FrameTimes() = default;
  ~FrameTimes();
  FrameTimes(const FrameTimes&) = delete;
  FrameTimes& operator=(const FrameTimes&) = delete;

  /// Starts the file at `path` (replacing what is there); false with `error` set when it cannot
  /// be written.
  bool Open(const std::string& path, std::string* error);
  bool open() const { return file_ != nullptr; }
  /// Records a frame that started at `start` and finished its work at `end`.
  void Record(Clock::time_point start, Clock::time_point end);
  /// Writes out what is left and closes the file; false with `error` set when something could
  /// not be written (a full disk).
  bool Close(std::string* error);

private:
  std::FILE* file_ = nullptr;
  std::string path_;
  long long frame_ = 0;
  Clock::time_point previous_{};
  bool failed_ = false;
};

}  // namespace kelvora
