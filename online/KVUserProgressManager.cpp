// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/KVUserProgressManager.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>

#include "core/DataManager.h"
#include "core/KelvoraManager.h"
#include "online/KVUserLoginManager.h"
#include "online/KVUserProgressAPI.h"
#include "online/KVUserUtils.h"
#include "online/TimeManager.h"
#include "online/protocol/Checksum.h"
#include "online/protocol/Fields.h"
#include "online/protocol/ProgressReply.h"
#include "platform/base/Log.h"
#include "platform/scene/Object.h"
#include "platform/scene/Time.h"

namespace kelvora {

using platform::Log;

platform::Ref<KVUserProgressManager> KVUserProgressManager::s_instance;

namespace {

std::optional<std::int64_t> StampValue(const std::string& stamp) {
  std::int64_t v = 0;
  auto [end, ec] = std::from_chars(stamp.data(), stamp.data() + stamp.size(), v);
  if (ec != std::errc() || end != stamp.data() + stamp.size()) return std::nullopt;
  return v;
}

}  // namespace

platform::Hook<void()> KVUserProgressManager::RefreshForest{"KVUserProgressManager::RefreshForest"};

KVUserProgressManager::KVUserProgressManager() = default;
KVUserProgressManager::~KVUserProgressManager() = default;

void KVUserProgressManager::Awake() {
  if (s_instance) {
    duplicate_ = true;
    platform::Object::Destroy(&gameObject());
    return;
  }
  s_instance = this;
  platform::Object::DontDestroyOnLoad(&gameObject());
  LoadSavedStatus();
}

void KVUserProgressManager::OnDestroy() {
  if (!duplicate_ && s_instance == this) s_instance.Reset();
}

void KVUserProgressManager::LoadSavedStatus() {
  const std::string saved = DataManager::KVProgressStatusJSON();
  if (saved.empty()) {
    CreateSaveData();
    return;
  }
  auto status = KVUserProgressStatus::FromJson(saved);
  if (!status) {
    // The store's other values stand; only the record of what was sent is made anew.
    Log::Warning("ProgressManager: the saved progress record does not read; a fresh one is made");
    CreateSaveData();
    return;
  }
  progressStatus = *status;
  offeredStamp_ = progressStatus.lastTimeStamp;
  // Offered to the server once on every start of the game.
  progressStatus.bHasBeenAChange = true;
  // A change whose record was not saved (the game was killed between the two saves) is still a
  // change: it goes out as one, with its time, rather than behind an older snapshot.
  KVUserProgressData stored;
  stored.SetProgressFromPreferences();
  if (static_cast<const protocol::ProgressRecord&>(stored) != progressStatus.progress) {
    progressStatus.progress = stored;
    progressStatus.lastTimeStamp = ChangeStamp();
  }
  StoreStatusInPreferences();
}

void KVUserProgressManager::CreateSaveData() {
  progressStatus = KVUserProgressStatus{};
  progressStatus.setup = true;
  progressStatus.bHasBeenAChange = true;
  progressStatus.lastTimeStamp = TimeManager::GetCurrentTimeAsUnixEpoch();
  progressStatus.progress.SetProgressFromPreferences();
  StoreStatusInPreferences();
}

void KVUserProgressManager::StoreStatusInPreferences() { DataManager::KVProgressStatusJSON(progressStatus.ToJson()); }

void KVUserProgressManager::DataHasChange() {
  KVUserProgressManager* manager = Instance();
  if (!manager) {
    Log::Warning("ProgressManager: Instance is null");
    return;
  }
  KVUserProgressStatus& status = manager->progressStatus;
  status.bHasBeenAChange = true;
  status.lastTimeStamp = manager->ChangeStamp();
  status.progress.SetProgressFromPreferences();
  manager->StoreStatusInPreferences();
}

std::string KVUserProgressManager::ChangeStamp() const {
  // The server keeps the newer copy and, on a tie, its own. Time stamps are whole seconds, so a
  // change made in the same second as the copy last offered or taken over would lose against
  // it and be overwritten: a change is always stamped at least one second after that copy.
  std::string now = TimeManager::GetCurrentTimeAsUnixEpoch();
  auto nowValue = StampValue(now);
  auto floor = StampValue(offeredStamp_);
  // Stamps are 32-bit seconds on the wire: one second after the largest is the largest again.
  if (nowValue && floor && *nowValue <= *floor) return std::to_string(std::min<std::int64_t>(*floor + 1, INT32_MAX));
  return now;
}

bool KVUserProgressManager::SignedIn() const {
  KVUserLoginManager* login = kvUserLoginManager ? kvUserLoginManager.Get() : KVUserLoginManager::Instance();
  return login && login->UserIsLoggedIn();
}

void KVUserProgressManager::Update() {
  if (bSendingInfo || !progressStatus.bHasBeenAChange) return;
  // Whether someone is signed in is read from the saved login once a wait, not every frame.
  if (currentTimer >= timeBetweenChecks && !SignedIn()) {
    currentTimer = 0;
    return;
  }
  if (currentTimer >= timeBetweenChecks) {
    Log::Info(progressStatus.setup ? "ProgressManager: Setting up progress"
                                   : "ProgressManager: Has been a change, send progress");
    SendProgressToServer(progressStatus.GetProgressAsJson(), progressStatus.lastTimeStamp, progressStatus.setup);
    currentTimer = 0;
  } else {
    // Real time: a paused game (time scale 0) still sends what the child earned before the pause.
    currentTimer += platform::Time::UnscaledDeltaTime();
  }
}

void KVUserProgressManager::SendProgressToServer(const std::string& progressJson, const std::string& timeStamp,
                                                 bool setup) {
  bSendingInfo = true;
  progressStatus.bHasBeenAChange = false;
  offeredStamp_ = timeStamp;
  KVUserProgressAPI* api = kvUserProgressAPI.Get();
  if (!api) {
    OnProgressFailed(0, "no progress request component");
    return;
  }
  platform::Ref<KVUserProgressManager> self(this);
  api->kvProgress(
      DataManager::KVLoginUserMail(), DataManager::KVLoginPasskey(), progressJson, timeStamp, setup,
      [self](const std::string& body) {
        if (self) self->OnProgressReply(body);
      },
      [self](std::int32_t error, const std::string& errorMsg) {
        if (self) self->OnProgressFailed(error, errorMsg);
      });
}

void KVUserProgressManager::OnProgressReply(const std::string& body) {
  bSendingInfo = false;
  auto reply = protocol::ProgressReply::Parse(body);
  if (!reply) {
    Log::Error("ProgressManager: Server Error");
    return;
  }
  if (reply->result == protocol::result::kOk) {
    Log::Info("ProgressManager: Save success");
    progressStatus.setup = false;
    StoreStatusInPreferences();
    return;
  }
  if (reply->result == protocol::result::kUpdate) {
    const std::string base =
        protocol::Checksum::UpdateReplyBase(reply->progress, reply->timestamp, KVUserUtils::GetDeviceIdForLogin());
    if (!KVUserUtils::DoesServerCSMatch(base, reply->cs)) {
      Log::Warning("ProgressManager: Checksum from server not valid");
      return;
    }
    // Read before anything is said or written, so a copy that does not read changes nothing.
    auto progress = KVUserProgressData::FromJson(reply->progress);
    if (!progress) {
      Log::Error("ProgressManager: Server Error");
      return;
    }
    Log::Info("ProgressManager: set new values to local");
    SetNewSaveDataFromServer(*progress, reply->timestamp);
    return;
  }
  Log::Warning("ProgressManager: Dont now what to do with result: " + reply->result);
}

void KVUserProgressManager::OnProgressFailed(std::int32_t error, const std::string& errorMsg) {
  bSendingInfo = false;
  // Not marked again: the progress goes out with the next change or the next start.
  Log::Warning("ProgressManager: server error progress data (" + std::to_string(error) + " " + errorMsg + ")");
}

void KVUserProgressManager::SetNewSaveDataFromServer(const KVUserProgressData& newProgress,
                                                     const std::string& timeStamp) {
  progressStatus.setup = false;
  progressStatus.bHasBeenAChange = false;
  progressStatus.lastTimeStamp = timeStamp;
  offeredStamp_ = timeStamp;
  progressStatus.progress = newProgress;
  newProgress.SaveValuesToPreferences();
  if (KelvoraManager* gm = KelvoraManager::Instance()) gm->ComprobarBloqueos();
  RefreshForest();
  // A copy with short lists leaves the other entries as they were; the record holds what the
  // store now holds, so that what is offered next is a whole progress.
  progressStatus.progress.SetProgressFromPreferences();
  StoreStatusInPreferences();
}

}  // namespace kelvora
