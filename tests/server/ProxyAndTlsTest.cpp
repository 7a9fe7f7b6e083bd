// SPDX-License-Identifier: GPL-3.0-or-later
// Behind a reverse proxy each parent keeps a rate-limit budget of their own, and the log names
// them; without a proxy the server speaks HTTPS itself and takes a new certificate on SIGHUP.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <signal.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <cstdio>
#include <thread>

#include "NginxProxy.h"
#include "ServerTestSupport.h"
#include "online/protocol/Checksum.h"
#include "online/protocol/Paths.h"
#include "online/protocol/ProtocolDefaults.h"
#include "server/TrustedProxies.h"

using namespace kelvora::protocol;
using namespace kelvora::server;
using namespace kelvora::server::test;
namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

TEST(TrustedProxies, ClientIsTheRightmostUntrustedHop) {
  auto proxies = TrustedProxies::Parse("10.0.0.0/8, 127.0.0.1 ::1 2001:db8:1::/48", nullptr);
  ASSERT_TRUE(proxies);
  using Header = TrustedProxies::Header;
  struct Case {
    const char* peer;
    Header header;
    const char* value;
    const char* client;
  };
  const auto xff = Header::XForwardedFor, fwd = Header::Forwarded;
  const Case cases[] = {
      {"203.0.113.9", xff, "198.51.100.1", "203.0.113.9"},               // not a proxy: its word is not taken
      {"127.0.0.1", xff, "", "127.0.0.1"},                                // a proxy that names nobody
      {"127.0.0.1", xff, "198.51.100.1", "198.51.100.1"},
      {"127.0.0.1", xff, "6.6.6.6, 198.51.100.1", "198.51.100.1"},        // a client cannot push a fake in front
      {"127.0.0.1", xff, "198.51.100.1, 10.1.2.3", "198.51.100.1"},       // proxies in a chain are skipped
      {"127.0.0.1", xff, "10.9.9.9, 10.1.2.3", "10.9.9.9"},               // all trusted: the farthest one
      {"127.0.0.1", xff, "garbage, 10.1.2.3", "10.1.2.3"},                // unreadable: the last hop known
      {"::1", fwd, "for=192.0.2.60;proto=https, for=10.0.0.2", "192.0.2.60"},
      {"::1", fwd, "for=\"[2001:db8::7]:4711\"", "2001:db8::7"},
      {"::1", fwd, "For=\"192.0.2.43:47011\"", "192.0.2.43"},
      {"::1", fwd, "for=unknown", "::1"},
      {"::1", fwd, "", "::1"},
      {"2001:db8:1:ffff::1", xff, "::ffff:198.51.100.4", "198.51.100.4"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(proxies->ClientOf(c.peer, c.value, c.header), c.client) << c.peer << " " << c.value;
  EXPECT_EQ(TrustedProxies::ParseHeader("x-forwarded-for"), xff);
  EXPECT_EQ(TrustedProxies::ParseHeader("Forwarded"), fwd);
  EXPECT_FALSE(TrustedProxies::ParseHeader("X-Real-IP"));
  EXPECT_FALSE(proxies->Contains("11.0.0.1"));
  EXPECT_TRUE(proxies->Contains("10.255.0.1"));
  EXPECT_FALSE(proxies->Contains("2001:db8:2::1"));
}

// Forty parents through one proxy: each has their own budget of code requests, and the access
// log names each of them, with the proxy beside.
TEST(TrustedProxies, EveryParentBehindTheProxyHasTheirOwnBudget) {
  TempFolder dir;
  ServerProcess server(dir.String() + "/data", {.env = {{"KELVORA_SERVER_TRUSTED_PROXIES", "127.0.0.1"},
                                                      {"KELVORA_SERVER_CODE_REQUESTS_PER_CLIENT", "3"},
                                                      {"KELVORA_SERVER_ACCESS_LOG", "true"}}});
  ASSERT_NE(server.Port(), 0) << server.Log();
  const std::string salt(defaults::kSalt);
  TestClient proxy(server.Port());
  auto mailFrom = [&](TestClient& via, const std::string& forwardedFor, int n) {
    std::string mail = "nobody" + std::to_string(n) + "@example.org";
    std::string body = "mail=" + mail + "&cs=" + Checksum::Make(mail, salt) + "&lang=en";
    return via
        .Raw("POST /kvuser/kv-mail.php HTTP/1.1\r\nHost: x\r\nX-Forwarded-For: " + forwardedFor +
             "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " + std::to_string(body.size()) +
             "\r\n\r\n" + body)
        .status;
  };
  int limited = 0;
  for (int parent = 1; parent <= 40; ++parent)
    for (int i = 0; i < 3; ++i) limited += mailFrom(proxy, "198.51.100." + std::to_string(parent), parent * 10 + i) == 429;
  EXPECT_EQ(limited, 0);
  EXPECT_EQ(mailFrom(proxy, "198.51.100.7", 999), 429);  // the fourth of one parent
  // From a peer that is not a proxy the header is only words.
  TestClient stranger(server.Port(), "127.0.0.2");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(mailFrom(stranger, "198.51.100." + std::to_string(100 + i), 2000 + i), 200);
  EXPECT_EQ(mailFrom(stranger, "198.51.100.200", 3000), 429);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  std::string log = server.Log();
  EXPECT_NE(log.find("access client=198.51.100.40 via=127.0.0.1 "), std::string::npos) << log;
  EXPECT_NE(log.find("access client=127.0.0.2 "), std::string::npos);
  EXPECT_EQ(log.find("client=198.51.100.100"), std::string::npos);
}

// Behind a real nginx a client's own address headers buy it nothing: the server reads only the
// header the proxy writes (X-Forwarded-For by default), so the one nginx passes on untouched
// (Forwarded, in a block written before it was cleared) is only words, and the documented block
// clears it anyway.
TEST(TrustedProxies, AClientBehindNginxCannotPickItsOwnAddress) {
  TempFolder dir;
  ServerProcess server(dir.String() + "/data", {.env = {{"KELVORA_SERVER_TRUSTED_PROXIES", "127.0.0.1"},
                                                      {"KELVORA_SERVER_CODE_REQUESTS_PER_CLIENT", "3"},
                                                      {"KELVORA_SERVER_ACCESS_LOG", "true"}}});
  ASSERT_NE(server.Port(), 0) << server.Log();
  const std::string salt(defaults::kSalt);
  const std::string older = "proxy_pass http://kelvora;\nproxy_http_version 1.1;\nproxy_set_header Connection \"\";\n"
                            "proxy_set_header X-Forwarded-For $proxy_add_x_forwarded_for;\n";
  int n = 0;
  for (const std::string& block : {std::string(kDocumentedProxyBlock), older}) {
    NginxProxy nginx(dir.String() + "/nginx" + std::to_string(n), {server.Port()}, block);
    if (!nginx.Available()) GTEST_SKIP() << nginx.Reason();
    // Each round comes from an address of its own, so each has the whole budget of 3.
    TestClient client(nginx.Port(), "127.0.0." + std::to_string(50 + n));
    int admitted = 0;
    for (int i = 0; i < 12; ++i) {
      std::string mail = "nobody" + std::to_string(n * 100 + i) + "@example.org";
      std::string body = "mail=" + mail + "&cs=" + Checksum::Make(mail, salt) + "&lang=en";
      std::string fake = "198.51.100." + std::to_string(i + 1);
      auto reply = client.Raw("POST /kvuser/kv-mail.php HTTP/1.1\r\nHost: x\r\nForwarded: for=" + fake +
                              "\r\nX-Forwarded-For: " + fake + "\r\nX-Real-IP: " + fake +
                              "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                              std::to_string(body.size()) + "\r\n\r\n" + body);
      admitted += reply.status == 200;
    }
    EXPECT_EQ(admitted, 3) << "block " << n;
    ++n;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  std::string log = server.Log();
  EXPECT_NE(log.find("access client=127.0.0.50 via=127.0.0.1 "), std::string::npos) << log;
  EXPECT_NE(log.find("access client=127.0.0.51 via=127.0.0.1 "), std::string::npos) << log;
  EXPECT_EQ(log.find("client=198.51.100."), std::string::npos) << log;
}

namespace {

// A self-signed certificate for `name`, written as PEM files.
void MakeCertificate(const std::string& name, const std::string& certFile, const std::string& keyFile) {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  X509* cert = X509_new();
  ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
  // Valid from a minute ago, so that a small clock difference does not matter, until an hour from
  // now.
  X509_gmtime_adj(X509_getm_notBefore(cert), -60);
  X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
  X509_set_pubkey(cert, key);
  X509_NAME* subject = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(name.c_str()), -1, -1, 0);
  // The issuer is the certificate's own subject and the signature is made with its own key, which
  // makes it self-signed. Signing comes last because it covers the fields set before it.
  X509_set_issuer_name(cert, subject);
  X509_sign(cert, key, EVP_sha256());
  // Mode w empties an existing file, so a second call with the same paths replaces the pair that a
  // running server was started with.
  std::FILE* c = std::fopen(certFile.c_str(), "w");
  PEM_write_X509(c, cert);
  std::fclose(c);
  std::FILE* k = std::fopen(keyFile.c_str(), "w");
  // No cipher and no passphrase: the key is written unencrypted, so the server can load it without
  // asking.
  PEM_write_PrivateKey(k, key, nullptr, nullptr, 0, nullptr, nullptr);
  std::fclose(k);
  // The certificate holds its own reference to the public key, so both objects are freed here.
  X509_free(cert);
  EVP_PKEY_free(key);
}

// status stays 0 when no HTTP reply arrived. commonName is filled right after the handshake, so it
// can be set even then.
struct TlsReply {
  int status = 0;
  std::string commonName;
};

// `tls12Ciphers`: offer only these TLS 1.2 suites (and no TLS 1.3).
TlsReply GetOverTls(std::uint16_t port, const std::string& target, const char* tls12Ciphers = nullptr) {
  net::io_context ioc;
  net::ssl::context ctx(net::ssl::context::tls_client);
  ctx.set_verify_mode(net::ssl::verify_none);
  if (tls12Ciphers) {
    SSL_CTX_set_max_proto_version(ctx.native_handle(), TLS1_2_VERSION);
    SSL_CTX_set_cipher_list(ctx.native_handle(), tls12Ciphers);
  }
  beast::ssl_stream<beast::tcp_stream> stream(ioc, ctx);
  beast::get_lowest_layer(stream).expires_after(std::chrono::seconds(10));
  beast::error_code ec;
  beast::get_lowest_layer(stream).socket().connect({net::ip::make_address("127.0.0.1"), port}, ec);
  if (!ec) stream.handshake(net::ssl::stream_base::client, ec);
  if (ec) return {};
  TlsReply reply;
  if (X509* peer = SSL_get1_peer_certificate(stream.native_handle())) {
    char cn[128] = {};
    X509_NAME_get_text_by_NID(X509_get_subject_name(peer), NID_commonName, cn, sizeof cn);
    reply.commonName = cn;
    X509_free(peer);
  }
  http::request<http::empty_body> req(http::verb::get, target, 11);
  req.set(http::field::host, "127.0.0.1");
  http::write(stream, req, ec);
  beast::flat_buffer buffer;
  http::response<http::string_body> res;
  if (!ec) http::read(stream, buffer, res, ec);
  if (!ec) reply.status = static_cast<int>(res.result_int());
  return reply;
}

}  // namespace

TEST(Tls, ServesHttpsAndTakesANewCertificateOnSighup) {
  TempFolder dir;
  std::string cert = dir.String() + "/cert.pem", key = dir.String() + "/key.pem";
  MakeCertificate("first.kelvora.test", cert, key);
  ServerProcess server(dir.String() + "/data", {.env = {{"KELVORA_SERVER_TLS_CERTIFICATE_FILE", cert},
                                                      {"KELVORA_SERVER_TLS_KEY_FILE", key}}});
  ASSERT_NE(server.Port(), 0) << server.Log();
  auto first = GetOverTls(server.Port(), "/health");
  EXPECT_EQ(first.status, 200);
  EXPECT_EQ(first.commonName, "first.kelvora.test");
  EXPECT_EQ(TestClient(server.Port()).Get(path::kHealth).status, 0);  // no plain HTTP on the TLS port
  // TLS 1.2 only with forward secrecy and authenticated encryption.
  EXPECT_EQ(GetOverTls(server.Port(), "/health", "ECDHE-ECDSA-AES128-GCM-SHA256").status, 200);
  EXPECT_EQ(GetOverTls(server.Port(), "/health", "ECDHE-ECDSA-CHACHA20-POLY1305").status, 200);
  for (const char* weak : {"ECDHE-ECDSA-AES128-SHA", "ECDHE-ECDSA-AES256-SHA384", "AES128-SHA", "AES128-GCM-SHA256"})
    EXPECT_EQ(GetOverTls(server.Port(), "/health", weak).status, 0) << weak;

  MakeCertificate("second.kelvora.test", cert, key);
  server.Send(SIGHUP);
  std::string log;
  for (int i = 0; i < 200 && log.find("TLS files reloaded") == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    log = server.Log();
  }
  auto second = GetOverTls(server.Port(), "/health");
  EXPECT_EQ(second.status, 200);
  EXPECT_EQ(second.commonName, "second.kelvora.test");
  // A broken certificate on SIGHUP keeps the good one in use.
  std::FILE* broken = std::fopen(cert.c_str(), "w");
  std::fputs("not a certificate", broken);
  std::fclose(broken);
  server.Send(SIGHUP);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(GetOverTls(server.Port(), "/health").commonName, "second.kelvora.test");
  log = server.Log();
  EXPECT_NE(log.find("the old certificate stays in use"), std::string::npos) << log;
  // Only the good reload says it reloaded.
  EXPECT_EQ(log.find("TLS files reloaded"), log.rfind("TLS files reloaded")) << log;
  EXPECT_EQ(server.Signal(SIGTERM), 0);
}
