// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenes/OnlineTemplate.h"

#include "online/KVUserLoginAPI.h"
#include "online/KVUserLoginManager.h"
#include "online/KVUserProgressAPI.h"
#include "online/KVUserProgressManager.h"
#include "online/TimeManager.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "scenes/LoginOverlayBuilder.h"

namespace kelvora {

void OnlineTemplate::Create(platform::Scene& scene) {
  // The clock first: the progress record made on a first run takes its time stamp from it.
  scene.CreateObject("TimeManager").AddComponent<TimeManager>();

  platform::Object& loginObject = scene.CreateObject("KVUserLoginManager");
  auto& loginAPI = loginObject.AddComponent<KVUserLoginAPI>();
  auto& login = loginObject.AddComponent<KVUserLoginManager>();
  login.loginAPI = &loginAPI;
  // The sign-in screens hang under the manager: they live as long as it does.
  LoginOverlayBuilder::Create(scene, loginObject, login);

  platform::Object& progressObject = scene.CreateObject("KVUserProgressManager");
  auto& progressAPI = progressObject.AddComponent<KVUserProgressAPI>();
  auto& progress = progressObject.AddComponent<KVUserProgressManager>();
  progress.kvUserLoginManager = &login;
  progress.kvUserProgressAPI = &progressAPI;
}

}  // namespace kelvora
