// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The loading ring of the sign-in screens' main button: an image whose fill runs through a start
// part, a looping part for as long as a request is in flight, and an end part.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Image.h"
#include "uianim/AnimImageFillPlayer.h"

namespace kelvora {

class KVUserLoginUILoadingFill : public platform::Component {
public:
  platform::Ref<platform::Image> fillImage;
  platform::Ref<AnimImageFillPlayer> startAnimPlayer;
  platform::Ref<AnimImageFillPlayer> loopAnimPlayer;
  platform::Ref<AnimImageFillPlayer> endAnimPlayer;
  /// False from StartAnim until its run has fully ended (start, loops, end).
  bool animHasStopped = false;

  /// Start part, then the loop until StopAnim, then the end part. Restarts a run in progress.
  void StartAnim();
  /// The loop finishes its current turn, then the end part plays.
  void StopAnim();
  /// No run is in progress: it ended, or none was ever started.
  bool HasStopped() const { return !running_ || animHasStopped; }

protected:
  void Awake() override;

private:
  void Finished(unsigned run);
  bool running_ = false;
  unsigned run_ = 0;  // callbacks of a run replaced by a newer one are ignored
};

}  // namespace kelvora
