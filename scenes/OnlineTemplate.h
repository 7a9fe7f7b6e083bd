// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The run-long online objects the start-up scene makes: "TimeManager" (the server's clock),
// "KVUserLoginManager" (the link to a parent's account, with its request component) and
// "KVUserProgressManager" (progress kept on the account server, with its request component).
// They exist before the first saved change can be recorded and survive every scene load.
namespace kelvora::platform {
class Scene;
}

namespace kelvora {

struct OnlineTemplate {
  static void Create(platform::Scene& scene);
};

}  // namespace kelvora
