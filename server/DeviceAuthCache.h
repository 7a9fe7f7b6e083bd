// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Remembers which (address, device, app, passkey hash) were last found linked, so the hot path of
// login and progress skips the database. Only for storage that one process owns (SQLite): every
// change of a device link in this process forgets everything, and a lookup that raced with such
// a change is not remembered. Thread-safe.
#include <cstdint>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace kelvora::server {

class DeviceAuthCache {
public:
  static constexpr std::size_t kMaxEntries = 1 << 16;

  static std::string Key(std::string_view mailKey, std::string_view device, std::int32_t app,
                         std::string_view passkeyHash);

  std::optional<std::int64_t> Find(const std::string& key) const;
  /// The generation to hand to Remember: read it before asking the database.
  std::uint64_t generation() const;
  /// Keeps the answer unless a link changed since `generation` was read.
  void Remember(const std::string& key, std::int64_t accountId, std::uint64_t generation);
  /// A device link changed (after its transaction committed): forget every answer.
  void Invalidate();

private:
  mutable std::shared_mutex mutex_;
  std::unordered_map<std::string, std::int64_t> entries_;
  std::uint64_t generation_ = 0;
};

}  // namespace kelvora::server
