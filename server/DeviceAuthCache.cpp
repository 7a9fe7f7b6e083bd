// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/DeviceAuthCache.h"

namespace kelvora::server {

// Maps a joined key to an account id, with a generation number that ties an answer to the moment
// its lookup began. A caller tries Find, reads the generation, asks the database and then calls
// Remember; an Invalidate in between changes the generation, and the late answer is dropped.
// Readers share the mutex, writers hold it alone.
std::string DeviceAuthCache::Key(std::string_view mailKey, std::string_view device, std::int32_t app,
                                 std::string_view passkeyHash) {
  std::string key;
  key.reserve(mailKey.size() + device.size() + passkeyHash.size() + 16);
  key.append(mailKey).append(1, '\n').append(device).append(1, '\n');
  key.append(std::to_string(app)).append(1, '\n').append(passkeyHash);
  return key;
}

std::optional<std::int64_t> DeviceAuthCache::Find(const std::string& key) const {
  std::shared_lock lock(mutex_);
  auto it = entries_.find(key);
  if (it == entries_.end()) return std::nullopt;
  return it->second;
}

std::uint64_t DeviceAuthCache::generation() const {
  std::shared_lock lock(mutex_);
  return generation_;
}

void DeviceAuthCache::Remember(const std::string& key, std::int64_t accountId, std::uint64_t generation) {
  std::unique_lock lock(mutex_);
  if (generation != generation_) return;
  // A full cache is emptied whole rather than trimmed, so it holds at most 65536 entries and needs
  // no record of their age.
  if (entries_.size() >= kMaxEntries) entries_.clear();
  entries_[key] = accountId;
}

void DeviceAuthCache::Invalidate() {
  std::unique_lock lock(mutex_);
  ++generation_;
  entries_.clear();
}

}  // namespace kelvora::server
