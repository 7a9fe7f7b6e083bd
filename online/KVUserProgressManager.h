// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeps the child's progress on the account server while a parent is signed in. Every local change
// of a progress value (reported by the saved-data store) is recorded with its time and sent
// `timeBetweenChecks` seconds later, together with whatever else changed meanwhile; the progress
// is also offered once per start of the game. When the server answers with a signed copy of its
// own ("update"), that copy replaces the local one. Which copy wins is the server's decision.
// One per run, on an object that survives scene loads; a later copy removes itself.
#include <functional>
#include <string>

#include "online/KVUserProgressStatus.h"
#include "platform/base/Hook.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace kelvora {

class KVUserLoginManager;
class KVUserProgressAPI;

class KVUserProgressManager : public platform::Component {
public:
  KVUserProgressManager();
  ~KVUserProgressManager() override;

  static KVUserProgressManager* Instance() { return s_instance.Get(); }
  /// Records a local change: time stamp now, the whole progress re-read from the store, the
  /// record saved and marked for sending. Without a manager it logs "ProgressManager: Instance is
  /// null" and the change is not recorded.
  static void DataHasChange();

  /// Hook: refreshes the forest's witches after the server's copy was taken over (the forest
  /// menu's ActualizarVisualizacionEstado while it is open); the menus are a sibling layer, so the
  /// composition root connects it. Unconnected: nothing to refresh.
  static platform::Hook<void()> RefreshForest;

  /// Set up with the scene. Without a sign-in manager the live one is asked; without the request
  /// component nothing is sent (each attempt fails with a log line).
  platform::Ref<KVUserLoginManager> kvUserLoginManager;
  platform::Ref<KVUserProgressAPI> kvUserProgressAPI;

  float currentTimer = 0;       ///< seconds waited toward the next send
  float timeBetweenChecks = 1;  ///< wait before a pending change is sent
  bool bSendingInfo = false;    ///< a progress request is in flight
  KVUserProgressStatus progressStatus;

  /// Marks the request in flight, clears the pending change and sends the progress request with
  /// the saved mail and passkey.
  void SendProgressToServer(const std::string& progressJson, const std::string& timeStamp, bool setup);
  /// Takes over the server's progress: written into the store as remote progress, the game
  /// manager's locks re-checked and the forest's witches refreshed when they exist, the record saved.
  void SetNewSaveDataFromServer(const KVUserProgressData& newProgress, const std::string& timeStamp);
  /// A fresh record (first synchronisation pending, a change pending, time stamp now, progress
  /// from the store), saved.
  void CreateSaveData();
  /// Saves the record's JSON under "KV_PROGRESS_GAME_DATA_JSON".
  void StoreStatusInPreferences();

  /// The reply of a progress request, and its failure (HTTP status, 0 without a reply).
  void OnProgressReply(const std::string& body);
  void OnProgressFailed(std::int32_t error, const std::string& errorMsg);

protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

private:
  bool SignedIn() const;
  /// Now, or one second after the copy last offered or taken over when now is not later.
  std::string ChangeStamp() const;
  void LoadSavedStatus();

  static platform::Ref<KVUserProgressManager> s_instance;
  bool duplicate_ = false;
  std::string offeredStamp_;  ///< time stamp of the copy last sent or taken over
};

}  // namespace kelvora
