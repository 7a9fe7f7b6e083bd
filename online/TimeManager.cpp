// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/TimeManager.h"

#include <algorithm>
#include <limits>

#include "online/KVUserUtils.h"
#include "online/KVWebRequests.h"
#include "online/protocol/FileTime.h"
#include "online/protocol/Paths.h"
#include "platform/base/Log.h"
#include "platform/scene/Object.h"
#include "platform/services/UtcClock.h"

namespace kelvora {

using platform::Log;

// Keeps a clock in file-time ticks and hands it out as Unix seconds. Awake starts from the
// device's time, so there is a reading before any reply, and then asks the server. A readable
// reply replaces the start value; a failed request or an unreadable body goes back to the device's
// time. Refresh rebuilds currentTime from startUpTime and the whole seconds counted from
// realStart_. Later instances destroy themselves while the first one lives.
platform::Ref<TimeManager> TimeManager::s_instance;

TimeManager::TimeManager() {
  // Built once, from the address set when the component is created. With no server set this is a
  // bare path, which C_ProcessRequest answers with an error at once, so the device's time is used.
  timeURL = KVUserUtils::ServerBaseURL() + std::string(protocol::path::kFileTime);
}

TimeManager::~TimeManager() = default;

void TimeManager::Awake() {
  if (s_instance) {
    duplicate_ = true;
    platform::Object::Destroy(&gameObject());
    return;
  }
  s_instance = this;
  realStart_ = std::chrono::steady_clock::now();
  UseDeviceTime();
  platform::Object::DontDestroyOnLoad(&gameObject());
  RequestServerTime();
}

void TimeManager::OnDestroy() {
  // A duplicate must not clear the reference to the first clock.
  if (!duplicate_ && s_instance == this) s_instance.Reset();
}

void TimeManager::Update() { Refresh(); }

void TimeManager::Refresh() {
  // The real seconds since start, not the frame times added up: a stalled or fast-stepped frame
  // loop must not move the clock away from the world's.
  elapseTimeSinceStartUp =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - realStart_).count();
  currentTime = startUpTime + elapseTimeSinceStartUp * protocol::FileTime::kTicksPerSecond;
}

void TimeManager::UseDeviceTime() {
  startUpTime = currentTime = platform::UtcClock::NowFileTime();
  Refresh();
}

void TimeManager::RequestServerTime() {
  // The reply can come after this component is gone, so the callbacks hold a Ref and test it.
  platform::Ref<TimeManager> self(this);
  auto onError = [self](std::int32_t code, const std::string& error) {
    if (!self) return;
    // One line per failed request, for a game that is simply offline.
    Log::Warning("TimeManager: There was an error getting the time: " + std::to_string(code) + " " + error +
                 "; TimeManager: Using device time instead");
    self->UseDeviceTime();
  };
  if (StartRoutine(KVWebRequests::C_Get(
          timeURL, [self](const std::string& body) { if (self) self->ReceiveServerTime(body); }, onError,
          requestTimeOut)))
    return;
  // No routine was started, so no callback will come from it. onError was passed as a copy and can
  // still be called here.
  onError(0, "request not sent");
}

void TimeManager::ReceiveServerTime(const std::string& body) {
  auto fileTime = protocol::FileTime::Parse(body);
  if (!fileTime) {
    Log::Warning("TimeManager: the server time is not a number; TimeManager: Using device time instead");
    UseDeviceTime();
    return;
  }
  Log::Info("TimeManager: Time recieved");
  startUpTime = currentTime = *fileTime;
  Refresh();
}

std::string TimeManager::GetCurrentTimeAsUnixEpoch() {
  TimeManager* clock = Instance();
  if (!clock) {
    Log::Warning("TimeManager: instance is null");
    return "";
  }
  // Brings the value up to now instead of returning the last frame's.
  clock->Refresh();
  const std::int64_t seconds = protocol::FileTime::ToUnixSeconds(clock->currentTime);
  constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
  // Held within 32 signed bits: 2147483648 seconds gives "2147483647".
  return std::to_string(std::clamp(seconds, lo, hi));
}

}  // namespace kelvora
