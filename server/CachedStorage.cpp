// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/CachedStorage.h"

namespace kelvora::server {

// Answers device authentication from a shared cache where it can, and empties that cache when a
// device link changes. AuthenticateDevice tries the cache, notes the generation, asks the wrapped
// storage and offers a positive answer back; RedeemCode and UnlinkDevice make the change first and
// invalidate afterwards.
std::optional<CodeCheck> CachedStorage::RedeemCode(std::int64_t accountId, std::string_view codeHash,
                                                   std::int64_t now, const DeviceLink& link,
                                                   std::string_view client, int clientTries) {
  auto result = inner_->RedeemCode(accountId, codeHash, now, link, client, clientTries);
  // A redeemed code replaces the device's passkey; forget after the change is committed.
  if (result && *result == CodeCheck::Accepted) cache_->Invalidate();
  return result;
}

// A definite false, meaning nothing was unlinked, leaves the cache as it is.
std::optional<bool> CachedStorage::UnlinkDevice(std::int64_t accountId, std::string_view device,
                                                std::int32_t app, std::string_view passkeyHash) {
  auto removed = inner_->UnlinkDevice(accountId, device, app, passkeyHash);
  if (!removed || *removed) cache_->Invalidate();  // also when the outcome is unknown
  return removed;
}

std::optional<std::optional<std::int64_t>> CachedStorage::AuthenticateDevice(std::string_view mailKey,
                                                                             std::string_view device,
                                                                             std::int32_t app,
                                                                             std::string_view passkeyHash) {
  std::string key = DeviceAuthCache::Key(mailKey, device, app, passkeyHash);
  // The outer optional says the lookup worked, the inner one holds the account; a hit fills both.
  if (auto hit = cache_->Find(key)) return std::optional<std::int64_t>(*hit);
  // Read before the query: if it is 4 here and an unlink makes it 5 meanwhile, Remember drops the
  // answer.
  std::uint64_t generation = cache_->generation();
  auto found = inner_->AuthenticateDevice(mailKey, device, app, passkeyHash);
  // Refusals are not remembered, so a newly linked device is not held back by an old one.
  if (found && *found) cache_->Remember(key, **found, generation);
  return found;
}

}  // namespace kelvora::server
