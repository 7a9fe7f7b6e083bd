// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A multicast event: handlers subscribe and get a token to unsubscribe with; Raise calls every
// handler subscribed at the moment of the call, in subscription order. Handlers may subscribe or
// unsubscribe (even themselves) while it is being raised.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace kelvora::platform {

template <typename... Args>
class Event {
public:
  using Handler = std::function<void(Args...)>;
  using Token = std::uint64_t;

  Token Subscribe(Handler handler) {
    Token token = ++last_;
    handlers_.emplace_back(token, std::move(handler));
    return token;
  }
  void Unsubscribe(Token token) {
    std::erase_if(handlers_, [token](const auto& entry) { return entry.first == token; });
  }
  void Raise(Args... args) const {
    auto snapshot = handlers_;  // a handler may change the list
    for (const auto& [token, handler] : snapshot)
      if (handler) handler(args...);
  }
  void Clear() { handlers_.clear(); }
  std::size_t size() const { return handlers_.size(); }

private:
  std::vector<std::pair<Token, Handler>> handlers_;
  Token last_ = 0;
};

}  // namespace kelvora::platform
