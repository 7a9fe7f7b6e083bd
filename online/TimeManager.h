// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's clock for progress time stamps: the account server's time ("/filetime.php", asked
// once per start of the game) plus the real seconds since, falling back to the device's clock when
// the server does not answer. One per run: it survives scene loads and a later copy removes itself.
// Instants are Windows file times (100-nanosecond intervals since 1601-01-01 00:00 UTC).
#include <chrono>
#include <cstdint>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace kelvora {

class TimeManager : public platform::Component {
public:
  /// The address starts from the setting "server.base_url"; a scene builder may replace it.
  TimeManager();
  ~TimeManager() override;

  static TimeManager* Instance() { return s_instance.Get(); }
  /// Now as Unix epoch seconds, decimal (cut to the 32-bit range). Without a clock: logs
  /// "TimeManager: instance is null" and returns empty text.
  static std::string GetCurrentTimeAsUnixEpoch();

  std::int64_t startUpTime = 0;  ///< the instant taken as the start of the game
  std::int64_t currentTime = 0;  ///< startUpTime + elapseTimeSinceStartUp
  std::int64_t elapseTimeSinceStartUp = 0;  ///< whole seconds of real time since the clock started
  std::string timeURL;                      ///< base + "/filetime.php"
  /// Seconds after which an unanswered time request ends as a failure (device time stays).
  int requestTimeOut = 10;

  /// Takes the reply body of the time request: a decimal file time becomes the start instant;
  /// anything else leaves the device's time (one log line either way).
  void ReceiveServerTime(const std::string& body);

protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

private:
  void RequestServerTime();
  void UseDeviceTime();
  void Refresh();

  static platform::Ref<TimeManager> s_instance;
  std::chrono::steady_clock::time_point realStart_;
  bool duplicate_ = false;
};

}  // namespace kelvora
