// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A plain event: listeners are called in the order they subscribed, with the event's arguments.
// A listener may subscribe or leave others while the event runs; those changes apply from the
// next emission. No engine types: the level rules use it to tell the scene what happened.
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace kelvora {

template <class... Args>
class Evento {
public:
  using Oyente = std::function<void(Args...)>;

  /// Adds a listener; the returned id takes it off again with `Dejar`.
  int Escuchar(Oyente oyente) {
    oyentes_.emplace_back(++ultimo_, std::move(oyente));
    return ultimo_;
  }
  void Dejar(int id) {
    std::erase_if(oyentes_, [id](const auto& o) { return o.first == id; });
  }
  void operator()(Args... args) const {
    const auto copia = oyentes_;
    for (const auto& [id, oyente] : copia)
      if (oyente) oyente(args...);
  }
  std::size_t oyentes() const { return oyentes_.size(); }

private:
  std::vector<std::pair<int, Oyente>> oyentes_;
  int ultimo_ = 0;
};

}  // namespace kelvora
