// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FrameTimes.h"

#include <cerrno>
#include <cstring>

namespace kelvora {
namespace {

// Writes one CSV line per frame and remembers whether a write failed. Open starts the file and
// resets the frame counter, Record appends to it, and Close reports the outcome; Record and Close
// do nothing while no file is open.
double Ms(FrameTimes::Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

FrameTimes::~FrameTimes() {
  if (file_) std::fclose(file_);
}

bool FrameTimes::Open(const std::string& path, std::string* error) {
  if (file_) std::fclose(file_);
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) {
    if (error) *error = "cannot write the frame times to " + path + ": " + std::strerror(errno);
    return false;
  }
  path_ = path;
  frame_ = 0;
  failed_ = std::fputs("frame,work_ms,interval_ms\n", file_) < 0;
  return true;
}

void FrameTimes::Record(Clock::time_point start, Clock::time_point end) {
  if (!file_) return;
  int n = 0;
  // With starts at 0 and 16 ms, frame 0 leaves its interval empty and frame 1 gets 16.000.
  if (frame_ == 0)
    n = std::fprintf(file_, "%lld,%.3f,\n", frame_, Ms(end - start));
  else
    n = std::fprintf(file_, "%lld,%.3f,%.3f\n", frame_, Ms(end - start), Ms(start - previous_));
  if (n < 0) failed_ = true;
  previous_ = start;
  ++frame_;
}

bool FrameTimes::Close(std::string* error) {
  if (!file_) return true;
  const bool flushed = std::fflush(file_) == 0;
  const bool closed = std::fclose(file_) == 0;
  // Cleared even after a failed close, since the stream is gone either way and the destructor
  // would otherwise close it again.
  file_ = nullptr;
  if (failed_ || !flushed || !closed) {
    if (error) *error = "the frame times could not all be written to " + path_;
    return false;
  }
  return true;
}

}  // namespace kelvora
