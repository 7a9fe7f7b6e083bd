// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/KVUserLoginUILoadingFill.h"

namespace kelvora {

// Plays the ring as a chain of three players, each started by the end callback of the one before.
// StopAnim only ends the looping, so the end part still plays before Finished empties the image.
void KVUserLoginUILoadingFill::Awake() {
  if (platform::Image* image = fillImage.Get()) image->SetFillAmount(0);
}

void KVUserLoginUILoadingFill::StartAnim() {
  for (auto* player : {startAnimPlayer.Get(), loopAnimPlayer.Get(), endAnimPlayer.Get()})
    if (player) player->CancelAnim();
  // Each callback keeps its run's number. If StartAnim is called twice, callbacks of run 1 find
  // run_ at 2 and return.
  const unsigned run = ++run_;
  animHasStopped = false;
  running_ = true;
  AnimImageFillPlayer* start = startAnimPlayer.Get();
  AnimImageFillPlayer* loop = loopAnimPlayer.Get();
  AnimImageFillPlayer* end = endAnimPlayer.Get();
  // An incomplete chain counts as finished at once, so code waiting on HasStopped is not held up.
  if (!start || !loop || !end) {
    Finished(run);
    return;
  }
  // Set before the start part rather than when the loop begins, so a StopAnim during the start
  // part is not undone.
  loop->loop = true;
  start->PlayAnim(nullptr, [this, run] {
    if (run != run_) return;
    if (AnimImageFillPlayer* l = loopAnimPlayer.Get())
      l->PlayAnim(nullptr, [this, run] {
        if (run != run_) return;
        if (AnimImageFillPlayer* e = endAnimPlayer.Get())
          e->PlayAnim(nullptr, [this, run] { Finished(run); });
        else
          Finished(run);
      });
  });
}

void KVUserLoginUILoadingFill::StopAnim() {
  if (AnimImageFillPlayer* loop = loopAnimPlayer.Get()) loop->loop = false;
}

void KVUserLoginUILoadingFill::Finished(unsigned run) {
  if (run != run_) return;
  animHasStopped = true;
  running_ = false;
  if (platform::Image* image = fillImage.Get()) image->SetFillAmount(0);
}

}  // namespace kelvora
