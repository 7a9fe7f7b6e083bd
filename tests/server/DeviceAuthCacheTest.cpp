// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/DeviceAuthCache.h"

#include <gtest/gtest.h>

using kelvora::server::DeviceAuthCache;

TEST(DeviceAuthCache, ForgetsOnEveryLinkChangeAndNeverKeepsARacedAnswer) {
  DeviceAuthCache cache;
  auto key = DeviceAuthCache::Key("mail", "device", 2, "hash");
  EXPECT_NE(key, DeviceAuthCache::Key("mail", "device", 2, "other"));
  EXPECT_NE(DeviceAuthCache::Key("ab", "c", 2, "h"), DeviceAuthCache::Key("a", "bc", 2, "h"));

  cache.Remember(key, 7, cache.generation());
  EXPECT_EQ(cache.Find(key), 7);
  cache.Invalidate();
  EXPECT_FALSE(cache.Find(key));

  // A lookup that read the database before a link changed must not be remembered after it.
  auto before = cache.generation();
  cache.Invalidate();
  cache.Remember(key, 7, before);
  EXPECT_FALSE(cache.Find(key));
}
