// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reverse proxies whose word on the client's address is taken: addresses and CIDR ranges.
// From a trusted peer the client is the rightmost hop that is not itself trusted, in the one
// header the proxies write ("X-Forwarded-For" or "Forwarded", a setting); the other header is
// the client's own word and never read. From anyone else the client is the peer.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvora::server {

class TrustedProxies {
public:
  /// The header that names the client: its name, or nothing when it is neither of the two.
  enum class Header { XForwardedFor, Forwarded };
  static std::optional<Header> ParseHeader(std::string_view name);
  static std::string_view HeaderName(Header header);
  /// One client as limits count it: an IPv6 address stands for its network of `ipv6Prefix`
  /// bits ("2001:db8:1:2::/64"), as one household or one host holds a whole /64; an IPv4
  /// address (or anything else) stands for itself.
  static std::string ClientGroup(const std::string& address, int ipv6Prefix);

  /// Addresses or ranges ("10.0.0.0/8", "::1", "192.168.1.7") separated by commas or spaces.
  /// Nothing, with `error` set, when one of them is not an address or range.
  static std::optional<TrustedProxies> Parse(std::string_view text, std::string* error);

  bool Empty() const { return ranges_.empty(); }
  /// `address` as text (IPv4 or IPv6); false for text that is not an address.
  bool Contains(std::string_view address) const;
  /// The client of a request from `peer` whose proxy header (of the kind `header`) holds
  /// `value` (empty when absent).
  std::string ClientOf(const std::string& peer, std::string_view value, Header header) const;

private:
  struct Range {
    std::array<std::uint8_t, 16> bytes{};
    int prefix = 128;
  };
  static std::optional<std::array<std::uint8_t, 16>> ToBytes(std::string_view address);
  std::vector<Range> ranges_;
};

}  // namespace kelvora::server
