// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Worker threads that make rasters (read from the disk cache or rasterized from SVG) while the
// main loop goes on; the main loop only turns finished pixels into textures it draws. Jobs touch
// nothing but their own inputs and result, and report problems in their result for the main
// thread to log.
#include <atomic>
#include <functional>
#include <memory>
#include <string>

struct SDL_Surface;

namespace kelvora::platform {

/// One raster being made. `done` turns true once `surface` (or `error`) is set.
struct RasterJob {
  std::atomic<bool> done{false};
  SDL_Surface* surface = nullptr;  // taken by whoever collects the job
  std::string error;               // why there is no surface
  std::string note;                // something worth a log line (a damaged cache entry redone)
  bool fromDisk = false;
  bool uniform = false;  // every pixel the same: the picture is a plain colour at any size
  SDL_Surface* display = nullptr;  // the pixels in the display's format (Texture::MakeDisplayCopy)
  bool opaque = false;
  ~RasterJob();
};

class RasterWorkers {
public:
  /// Queues `work`, which fills the job; runs it at once on this thread when there are no workers.
  static std::shared_ptr<RasterJob> Run(std::function<void(RasterJob&)> work);
  /// Blocks until every job queued so far has finished.
  static void WaitAll();
  /// Blocks until `job` has finished (helping with queued jobs meanwhile).
  static void Wait(const RasterJob& job);
  /// Number of worker threads (0: jobs run where they are queued).
  static int Threads();
  /// Sets the number of workers (tests; 0 runs jobs inline). Waits for running jobs first.
  static void SetThreads(int count);
};

}  // namespace kelvora::platform
