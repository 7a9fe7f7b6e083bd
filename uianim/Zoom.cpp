// SPDX-License-Identifier: GPL-3.0-or-later
#include "uianim/Zoom.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/scene/Object.h"
#include "platform/scene/Time.h"

namespace kelvora {
namespace {

// Takes a camera object and its orthographic size from a recorded start to a requested end, then
// calls the listeners. ZoomStart only records both ends and raises _zooming; Update does the
// moving. The listeners sit in one static list shared by all zooms, and each stays there until its
// id is given to LeaveZoomEnd.
struct Subscribers {
  int next = 1;
  std::vector<std::pair<int, std::function<void()>>> list;
};

Subscribers& ZoomEndEvent() {
  static Subscribers s;
  return s;
}

}  // namespace

int Zoom::SubscribeZoomEnd(std::function<void()> listener) {
  Subscribers& s = ZoomEndEvent();
  // Ids count up from 1 and are not handed out again, so leaving twice with the same id removes
  // nobody else.
  s.list.emplace_back(s.next, std::move(listener));
  return s.next++;
}

void Zoom::LeaveZoomEnd(int id) {
  std::erase_if(ZoomEndEvent().list, [id](const auto& e) { return e.first == id; });
}

void Zoom::Start() { _parallax = gameObject().GetComponent<ParallaxSet>(); }

void Zoom::ZoomStart(platform::Vector3 _destino, float _cameraSize) {
  _posicionInicial = transform().position();
  platform::Camera* cam = gameObject().GetComponent<platform::Camera>();
  _sizeInicial = cam ? cam->orthographicSize() : _cameraSize;
  _posicionFinal = {_destino.x, _destino.y, -10};
  _sizeFinal = _cameraSize;
  _zooming = true;
}

void Zoom::Update() {
  if (!_zooming) return;
  // With a ZoomTime of 2, a frame of 0.1 s adds 0.05. The cap makes the last step land exactly on
  // the end; a time of zero or less gets there in one frame without dividing.
  _progress = ZoomTime > 0 ? std::min(1.f, _progress + platform::Time::DeltaTime() / ZoomTime) : 1.f;
  const platform::Vector3 antes = transform().position();
  const platform::Vector3 ahora = platform::Vector3::Lerp(_posicionInicial, _posicionFinal, _progress);
  transform().SetPosition(ahora);
  if (_parallax) _parallax->MoveLayers(ahora - antes);
  if (platform::Camera* cam = gameObject().GetComponent<platform::Camera>())
    cam->SetOrthographicSize(_sizeInicial + (_sizeFinal - _sizeInicial) * _progress);
  if (_progress < 1) return;
  // Cleared before the listeners run, so one of them can start the next zoom without this code
  // undoing it.
  _zooming = false;
  _progress = 0;
  // A listener may subscribe or leave while being told.
  auto listeners = ZoomEndEvent().list;
  for (auto& [id, fn] : listeners)
    if (fn) fn();
}

}  // namespace kelvora
