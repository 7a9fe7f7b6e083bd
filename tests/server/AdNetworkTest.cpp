// SPDX-License-Identifier: GPL-3.0-or-later
#include <mutex>
#include <set>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "online/protocol/Form.h"
#include "online/protocol/Paths.h"
#include "platform/base/Log.h"
#include "server/AnalyticsStore.h"
#include "tests/server/ServerTestSupport.h"

namespace kelvora::server::test {
namespace {

// Every log line the server writes while a test runs.
class LogLines {
public:
  // The listener may be called from the server's threads, hence the lock. It is registered while
  // id_ is initialised, so id_ must stay the last field: the mutex and the vector then exist
  // before the first line can arrive.
  LogLines() : id_(platform::Log::AddListener([this](const platform::LogLine& l) {
    std::lock_guard lock(mutex_);
    lines_.push_back(l.text);
  })) {}
  ~LogLines() { platform::Log::RemoveListener(id_); }
  // Returns copies made under the lock, so a caller can walk the result while the server goes on
  // logging.
  std::vector<std::string> With(const std::string& part) {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& l : lines_)
      if (l.find(part) != std::string::npos) out.push_back(l);
    return out;
  }

private:
  std::mutex mutex_;
  std::vector<std::string> lines_;
  int id_;
};

// The access log must be on, because both tests look for its "path=" and "client=" entries.
ServerSettings WithAccessLog(const TempFolder& dir) {
  ServerSettings s = TestSettings(dir.String());
  s.accessLog = true;
  s.adsFile = std::string(KELVORA_SOURCE_DIR) + "/assets/server/ads.json";
  return s;
}

TEST(AdNetwork, ServesOurOwnCreativesLogsTheTagsAndKeepsNoAddress) {
  // Declared before the server so that it is destroyed after it and also hears the lines of its
  // start and stop.
  LogLines log;
  TempFolder dir;
  RunningServer server(WithAccessLog(dir));
  TestClient client(server.Port());
  std::set<std::string> pictures;
  // Each format is asked for twice, so four different pictures at the end mean that neither format
  // repeated its first one.
  for (const char* format : {"banner", "interstitial", "banner", "interstitial"}) {
    protocol::Form form;
    form.Add("unit", "kelvora-local/x");
    form.Add("format", format);
    form.Add("child_directed", "1");
    form.Add("rdp", "1");
    Reply r = client.PostForm(protocol::path::kAdServe, form);
    ASSERT_EQ(r.status, 200) << r.body;
    auto j = nlohmann::json::parse(r.body);
    const std::string image = j["image"];
    ASSERT_EQ(image.rfind("/ads/pictures/", 0), 0u);
    EXPECT_NE(image.find(format), std::string::npos);
    pictures.insert(image);
    Reply pic = client.Get(image);
    EXPECT_EQ(pic.status, 200);
    EXPECT_EQ(pic.contentType, "image/svg+xml");
  }
  EXPECT_EQ(pictures.size(), 4u) << "the creatives are served in turn";

  protocol::Form odd;
  odd.Add("format", "video");
  EXPECT_EQ(client.PostForm(protocol::path::kAdServe, odd).status, 404);
  EXPECT_EQ(client.Get("/ads/pictures/../ads.json").status, 404);

  auto tags = log.With("Ads: banner request");
  // Two of the four valid requests were for banners.
  ASSERT_EQ(tags.size(), 2u);
  EXPECT_NE(tags[0].find("child_directed=1, rdp=1"), std::string::npos) << tags[0];
  for (const auto& line : log.With("path=/ads/")) EXPECT_NE(line.find("client=- "), std::string::npos) << line;
  // Without this, the loop above would also pass if no ad request had been logged at all.
  EXPECT_FALSE(log.With("path=/ads/").empty());
  for (const auto& line : log.With("127.0.0.1"))
    EXPECT_EQ(line.find("/ads/"), std::string::npos) << "an ad request's address reached the log: " << line;
}

// The batch holds two equal events, one dated 1999 and one without a day. Both fall on today and
// merge into one row with count 2; counting the repeated batch as well would give 4.
TEST(Analytics, CountsABatchOnceAndRefusesWhatIsNotOne) {
  LogLines log;
  TempFolder dir;
  RunningServer server(WithAccessLog(dir));
  TestClient client(server.Port());
  auto send = [&](const std::string& batch) {
    protocol::Form f;
    f.Add("batch", batch);
    return client.PostForm(protocol::path::kAnalyticsBatch, f);
  };
  const std::string batch =
      R"({"id":"0123456789abcdef","events":[{"day":"1999-01-01","name":"ZonaDidactica","params":{"dificultad":"N"}},)"
      R"({"name":"ZonaDidactica","params":{"dificultad":"N"}}]})";
  EXPECT_EQ(send(batch).body, R"({"result":"ok"})");
  EXPECT_EQ(send(batch).body, R"({"result":"ok"})") << "the same batch again is answered, not counted";
  // The last entry has an id of its own, so it can't be answered as a repeat of the accepted
  // batch; its nested parameter value is what gets it refused.
  for (const char* bad : {"", "not json", R"({"events":[]})", R"({"id":"0123456789abcdef"})",
                          R"({"id":"x!","events":[]})",
                          R"({"id":"0123456789abcdee","events":[{"name":"e","params":{"p":{"deep":1}}}]})"})
    EXPECT_EQ(send(bad).status, 400) << bad;

  std::string error;
  // Opens a second store on the running server's settings, so the report shows what the server has
  // really written.
  auto store = AnalyticsStore::Open(server.Settings(), &error);
  ASSERT_TRUE(store) << error;
  auto rows = store->Report(1, AnalyticsStore::Day());
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->size(), 1u) << "a day the device cannot have meant counts as today";
  EXPECT_EQ((*rows)[0].event, "ZonaDidactica");
  EXPECT_EQ((*rows)[0].params, R"({"dificultad":"N"})");
  EXPECT_EQ((*rows)[0].count, 2);
  for (const auto& line : log.With("path=/analytics/")) EXPECT_NE(line.find("client=- "), std::string::npos) << line;
}

}  // namespace
}  // namespace kelvora::server::test
