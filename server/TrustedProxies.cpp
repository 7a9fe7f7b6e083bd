// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/TrustedProxies.h"

#include <boost/asio/ip/address.hpp>
#include <algorithm>
#include <cctype>

#include "online/protocol/FieldCheck.h"

namespace kelvora::server {

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::vector<std::string_view> Split(std::string_view s, char separator) {
  // Empty parts are kept, so "a,,b" gives "a", "" and "b", and an empty text gives one empty part;
  // callers skip or refuse those themselves. The parts are views into the caller's text, which
  // must outlive them.
  std::vector<std::string_view> parts;
  while (true) {
    auto at = s.find(separator);
    parts.push_back(Trim(s.substr(0, at)));
    if (at == std::string_view::npos) break;
    s.remove_prefix(at + 1);
  }
  return parts;
}

// The node of one "for=" value: "192.0.2.1", "192.0.2.1:4711", "\"[2001:db8::1]:4711\"".
std::string NodeAddress(std::string_view node) {
  if (node.size() >= 2 && node.front() == '"' && node.back() == '"') node = node.substr(1, node.size() - 2);
  if (node.starts_with("[")) {
    auto close = node.find(']');
    // Without a closing bracket the result is empty, which ToBytes refuses, so the walk in
    // ClientOf ends at this hop.
    return close == std::string_view::npos ? std::string() : std::string(node.substr(1, close - 1));
  }
  // The first and last colon differ only when there are at least two. With one colon or none, the
  // next line cuts off the port or keeps the whole text.
  if (node.find(':') != node.rfind(':')) return std::string(node);  // a bare IPv6 address
  return std::string(node.substr(0, node.find(':')));
}

}  // namespace

std::optional<std::array<std::uint8_t, 16>> TrustedProxies::ToBytes(std::string_view text) {
  boost::system::error_code ec;
  auto address = boost::asio::ip::make_address(std::string(text), ec);
  if (ec) return std::nullopt;
  if (address.is_v4()) return boost::asio::ip::make_address_v6(boost::asio::ip::v4_mapped, address.to_v4()).to_bytes();
  return address.to_v6().to_bytes();
}

std::optional<TrustedProxies> TrustedProxies::Parse(std::string_view text, std::string* error) {
  TrustedProxies proxies;
  std::string normalised(text);
  for (auto& c : normalised)
    if (c == ',' || c == '\t' || c == '\n') c = ' ';
  for (auto part : Split(normalised, ' ')) {
    if (part.empty()) continue;
    auto slash = part.find('/');
    auto bytes = ToBytes(part.substr(0, slash));
    if (!bytes) {
      if (error) *error = "\"" + std::string(part) + "\" is not an address or CIDR range";
      return std::nullopt;
    }
    bool v4 = part.substr(0, slash).find(':') == std::string_view::npos;
    Range range{*bytes, 128};
    if (slash != std::string_view::npos) {
      auto bits = protocol::FieldCheck::ParseDecimal(part.substr(slash + 1));
      if (!bits || *bits < 0 || *bits > (v4 ? 32 : 128)) {
        if (error) *error = "\"" + std::string(part) + "\" has a bad prefix length";
        return std::nullopt;
      }
      range.prefix = static_cast<int>(*bits) + (v4 ? 96 : 0);
    }
    proxies.ranges_.push_back(range);
  }
  return proxies;
}

bool TrustedProxies::Contains(std::string_view address) const {
  if (ranges_.empty()) return false;
  auto bytes = ToBytes(address);
  if (!bytes) return false;
  for (const auto& r : ranges_) {
    int full = r.prefix / 8, rest = r.prefix % 8;
    bool match = std::equal(r.bytes.begin(), r.bytes.begin() + full, bytes->begin());
    if (match && rest) {
      auto mask = static_cast<std::uint8_t>(0xFF << (8 - rest));
      match = (r.bytes[full] & mask) == ((*bytes)[full] & mask);
    }
    if (match) return true;
  }
  return false;
}

std::optional<TrustedProxies::Header> TrustedProxies::ParseHeader(std::string_view name) {
  auto same = [&](std::string_view other) {
    return name.size() == other.size() && std::equal(name.begin(), name.end(), other.begin(), [](char a, char b) {
             return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
  };
  if (same("X-Forwarded-For")) return Header::XForwardedFor;
  if (same("Forwarded")) return Header::Forwarded;
  return std::nullopt;
}

std::string TrustedProxies::ClientGroup(const std::string& address, int ipv6Prefix) {
  if (address.find(':') == std::string::npos || ipv6Prefix >= 128) return address;
  boost::system::error_code ec;
  auto parsed = boost::asio::ip::make_address(address, ec);
  // Mapped IPv4 addresses stay whole: their network bits are the same for all of them, so a /64
  // would put every such client into one group.
  if (ec || !parsed.is_v6() || parsed.to_v6().is_v4_mapped()) return address;
  auto bytes = parsed.to_v6().to_bytes();
  // Clears every bit from the prefix on, the highest bit of a byte first. With 64, bytes 8 to 15
  // become zero.
  for (int bit = std::max(ipv6Prefix, 0); bit < 128; ++bit) bytes[bit / 8] &= static_cast<std::uint8_t>(~(0x80 >> (bit % 8)));
  return boost::asio::ip::make_address_v6(bytes).to_string() + "/" + std::to_string(ipv6Prefix);
}

std::string_view TrustedProxies::HeaderName(Header header) {
  return header == Header::Forwarded ? "Forwarded" : "X-Forwarded-For";
}

std::string TrustedProxies::ClientOf(const std::string& peer, std::string_view value, Header header) const {
  if (!Contains(peer)) return peer;
  std::vector<std::string> hops;
  if (header == Header::Forwarded && !Trim(value).empty()) {
    for (auto element : Split(value, ',')) {
      std::string node;
      for (auto pair : Split(element, ';')) {
        if (pair.size() > 4 && (pair.substr(0, 4) == "for=" || pair.substr(0, 4) == "For=" || pair.substr(0, 4) == "FOR="))
          node = NodeAddress(Trim(pair.substr(4)));
      }
      // An element without a usable "for=" still takes its place as an empty hop. Skipping it
      // would let the walk below pass it and believe an entry further left.
      hops.push_back(node);
    }
  } else if (header == Header::XForwardedFor && !Trim(value).empty()) {
    for (auto hop : Split(value, ',')) hops.push_back(NodeAddress(hop));
  }
  // Walk from the proxy next to us towards the client; stop at the first hop we do not trust.
  std::string client = peer;
  for (auto it = hops.rbegin(); it != hops.rend(); ++it) {
    if (!ToBytes(*it)) break;  // unreadable ("unknown", a name): keep the last address we know
    client = *it;
    if (!Contains(*it)) break;
  }
  // Plain form, so that "::ffff:10.0.0.1" and "10.0.0.1" count as one client.
  boost::system::error_code ec;
  auto address = boost::asio::ip::make_address(client, ec);
  if (!ec && address.is_v6() && address.to_v6().is_v4_mapped())
    return boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, address.to_v6()).to_string();
  return ec ? client : address.to_string();
}

}  // namespace kelvora::server
