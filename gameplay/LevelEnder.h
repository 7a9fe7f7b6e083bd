// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The hero's end detector: the end marker ends the level; the repeat marker turns it round
// (or ends it during the bonus run) and is parked to come back with the content.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace kelvora {

class KelvoraManager;
class LevelManager;

class LevelEnder : public platform::Component {
protected:
  void Start() override;
  void OnTriggerEnter(platform::Collider& other) override;

private:
  platform::Ref<LevelManager> _lm;
  platform::Ref<KelvoraManager> _gm;
};

}  // namespace kelvora
