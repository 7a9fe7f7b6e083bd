// SPDX-License-Identifier: GPL-3.0-or-later
// Code mails: a request says "ok" only once its mail was handed over; mails go out several at a
// time with a second try; credentials never go to a relay over a plain connection.
#include <gtest/gtest.h>

#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/write.hpp>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "ServerTestSupport.h"
#include "online/protocol/AccountReply.h"
#include "online/protocol/Paths.h"
#include "online/protocol/ProtocolDefaults.h"
#include "online/protocol/RegisterRequest.h"
#include "server/MailQueue.h"

using namespace kelvora::protocol;
using namespace kelvora::server;
using namespace kelvora::server::test;
namespace net = boost::asio;
using tcp = net::ip::tcp;

namespace {

// A relay that offers AUTH but no STARTTLS, and writes down every line it is sent.
class PlainRelay {
public:
  // Port 0 lets the system choose a free port, which Url() reads back from the acceptor. The
  // acceptor already listens before the thread starts, so a client that connects early just waits
  // in the backlog. Connections are served one after another.
  PlainRelay() : acceptor_(ioc_, {net::ip::make_address("127.0.0.1"), 0}) {
    thread_ = std::thread([this] {
      while (true) {
        tcp::socket s(ioc_);
        boost::system::error_code ec;
        acceptor_.accept(s, ec);
        if (ec || stop_) return;
        Serve(s);
      }
    });
  }
  // The thread sits in a blocking accept, so a throwaway connection wakes it. stop_ has to be set
  // first: otherwise the thread would start serving the poke, which stays open until after the
  // join, and neither side would finish.
  ~PlainRelay() {
    stop_ = true;
    boost::system::error_code ec;
    tcp::socket poke(ioc_);
    poke.connect(acceptor_.local_endpoint(), ec);
    thread_.join();
  }
  std::string Url() const { return "smtp://127.0.0.1:" + std::to_string(acceptor_.local_endpoint().port()); }
  std::string Heard() {
    std::lock_guard lock(mutex_);
    return heard_;
  }

private:
  void Serve(tcp::socket& s) {
    boost::system::error_code ec;
    // Writes share ec with the reads, so a failed reply also ends the loop below.
    auto say = [&](const std::string& text) { net::write(s, net::buffer(text), ec); };
    say("220 relay ESMTP\r\n");
    std::string buffer;
    bool data = false;
    while (!ec) {
      // read_until may take in more than one line; n counts only up to and including the first
      // line end, and the rest stays in buffer for the next round.
      std::size_t n = net::read_until(s, net::dynamic_buffer(buffer), "\r\n", ec);
      if (ec) break;
      std::string line = buffer.substr(0, n);
      buffer.erase(0, n);
      {
        std::lock_guard lock(mutex_);
        heard_ += line;
      }
      // Between DATA and the lone dot, lines are recorded but not answered, so mail text that
      // begins like a command is not mistaken for one.
      if (data) {
        if (line == ".\r\n") data = false, say("250 queued\r\n");
        continue;
      }
      // A hyphen after the code means more reply lines follow; the space in the last one ends the
      // list.
      if (line.starts_with("EHLO")) say("250-relay\r\n250-AUTH PLAIN LOGIN\r\n250 OK\r\n");
      else if (line.starts_with("AUTH")) say("235 accepted\r\n");
      else if (line.starts_with("DATA")) data = true, say("354 go on\r\n");
      else if (line.starts_with("QUIT")) return say("221 bye\r\n");
      else if (line.starts_with("STARTTLS")) say("502 not here\r\n");
      else say("250 OK\r\n");
    }
  }
  // Declared before the acceptor, which is built on it: members are initialised in this order.
  net::io_context ioc_;
  tcp::acceptor acceptor_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::string heard_;
  std::thread thread_;
};

// Returns the HTTP status with the reply's result; a body that does not parse gets a marker text,
// so a comparison fails readably instead of dereferencing nothing.
std::pair<int, std::string> Register(RunningServer& server, const std::string& mail) {
  TestClient client(server.Port());
  auto r = client.PostForm(path::kRegister, RegisterRequest{mail, true, "en", ""}.ToForm(server.Settings().salt));
  auto parsed = AccountReply::Parse(r.body);
  return {r.status, parsed ? parsed->result : "(not json)"};
}

}  // namespace

TEST(Mail, CredentialsNeverGoOutInTheClear) {
  PlainRelay relay;
  TempFolder dir;
  {
    // Without credentials the relay is used as it is: the mail goes through.
    auto open = TestSettings(dir.String() + "/open");
    open.smtpUrl = relay.Url();
    RunningServer server(open);
    EXPECT_EQ(Register(server, "kid@example.org"), std::make_pair(200, std::string("ok")));
    EXPECT_NE(relay.Heard().find("RCPT TO:<kid@example.org>"), std::string::npos) << relay.Heard();
  }
  auto secret = TestSettings(dir.String() + "/secret");
  secret.smtpUrl = relay.Url();
  secret.smtpUser = "kelvora";
  secret.smtpPassword = "hunter2-relay-password";
  RunningServer server(secret);
  // The relay has just delivered a mail without credentials, so a refusal here comes from the
  // settings that differ. Heard() still holds the first exchange, which is why this request uses
  // another address.
  auto [status, result] = Register(server, "other@example.org");
  EXPECT_EQ(status, 503);
  EXPECT_NE(result, "ok");
  std::string heard = relay.Heard();
  EXPECT_EQ(heard.find("AUTH"), std::string::npos) << heard;
  EXPECT_EQ(heard.find("other@example.org"), std::string::npos) << heard;
}

TEST(Mail, AFailedMailIsAFailedRequest) {
  TempFolder dir;
  auto settings = TestSettings(dir.String() + "/data");
  settings.outboxDir = dir.String() + "/blocked";
  // A plain file occupies the path, so no folder can be made there and no mail written into it.
  std::ofstream(settings.outboxDir) << "a file where the outbox folder should be";
  RunningServer server(settings);
  auto [status, result] = Register(server, "kid@example.org");
  EXPECT_EQ(status, 503);
  EXPECT_EQ(result, "error");
}

// A code in the outbox lies there in clear: its mail goes once the code has expired, and so do
// mails an earlier run left behind.
TEST(Mail, OutboxMailsGoWhenTheirCodesExpire) {
  TempFolder dir;
  const std::string outbox = dir.String() + "/data/outbox";
  std::filesystem::create_directories(outbox);
  const std::string left = outbox + "/1-old@example.org.eml";
  std::ofstream(left) << "To: old@example.org\r\n\r\n123456";
  // Backdated after the write, since writing sets the time anew. An hour is far beyond the
  // two-second lifetime set below.
  std::filesystem::last_write_time(left, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  ServerProcess server(dir.String() + "/data", {.env = {{"KELVORA_SERVER_CODE_TTL_SECONDS", "2"}}});
  ASSERT_NE(server.Port(), 0) << server.Log();
  EXPECT_FALSE(std::filesystem::exists(left));
  TestClient client(server.Port());
  const std::string salt(kelvora::protocol::defaults::kSalt);
  ASSERT_EQ(client.PostForm(path::kRegister, RegisterRequest{"kid@example.org", true, "en", ""}.ToForm(salt)).status, 200);
  EXPECT_EQ(MailCountIn(outbox, "kid@example.org"), 1);
  int tenths = 0;
  // Polls for up to about 10 seconds. Each round sleeps at least 100 ms, so the 10 rounds required
  // below prove the mail stayed for a second or more.
  while (MailCountIn(outbox, "kid@example.org") > 0 && tenths < 100) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ++tenths;
  }
  EXPECT_EQ(MailCountIn(outbox, "kid@example.org"), 0) << "the mail of an expired code is still in the outbox";
  EXPECT_GE(tenths, 10) << "the mail went before its code expired";
}

TEST(Mail, MailsGoOutTogetherAndGetASecondTry) {
  struct Flaky : Mailer {
    std::mutex mutex;
    std::map<std::string, int> tries;
    std::atomic<int> inFlight{0}, mostAtOnce{0};
    bool Send(const CodeMail& mail) override {
      int now = ++inFlight;
      // Raises the maximum without a lock. A failed exchange reloads seen: with now 3 and seen 2,
      // if another thread stores 4 first, seen becomes 4 and the loop ends.
      for (int seen = mostAtOnce; now > seen && !mostAtOnce.compare_exchange_weak(seen, now);) {
      }
      // Keeps each send in flight long enough for others to overlap with it.
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      --inFlight;
      std::lock_guard lock(mutex);
      return ++tries[mail.to] > 1;  // every first try fails
    }
  };
  auto mailer = std::make_unique<Flaky>();
  // Taken before the move: the queue then owns the mailer, but the object stays where it is, so
  // its counters can still be read.
  Flaky& flaky = *mailer;
  MailQueue queue(std::move(mailer), 100, 4, std::chrono::milliseconds(10));
  std::atomic<int> handedOver{0};
  for (int i = 0; i < 8; ++i)
    ASSERT_TRUE(queue.Enqueue(CodeMail{"m" + std::to_string(i) + "@example.org", "123456", "en", 10},
                              [&](bool ok) { handedOver += ok; }));
  queue.Flush();
  EXPECT_EQ(handedOver.load(), 8);
  EXPECT_GE(flaky.mostAtOnce.load(), 2);
  // Exactly two tries per address: one that failed and one that succeeded, with nothing sent again
  // after that. The map is read without its mutex, so this has to come after Flush().
  for (const auto& [to, n] : flaky.tries) EXPECT_EQ(n, 2) << to;
}
