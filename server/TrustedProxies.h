#pragma once
// The reverse proxies whose word on the client's address is taken: addresses and CIDR ranges.
// From a trusted peer the client is the rightmost hop of "Forwarded" (or, without it, of
// "X-Forwarded-For") that is not itself trusted; from anyone else it is the peer.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvora::server {

class TrustedProxies {
public:
  /// Addresses or ranges ("10.0.0.0/8", "::1", "192.168.1.7") separated by commas or spaces.
  /// Nothing, with `error` set, when one of them is not an address or range.
  static std::optional<TrustedProxies> Parse(std::string_view text, std::string* error);

  bool Empty() const { return ranges_.empty(); }
  /// `address` as text (IPv4 or IPv6); false for text that is not an address.
  bool Contains(std::string_view address) const;
  /// The client of a request from `peer` with these header values (empty when absent).
  std::string ClientOf(const std::string& peer, std::string_view forwarded, std::string_view forwardedFor) const;

private:
  struct Range {
    std::array<std::uint8_t, 16> bytes{};
    int prefix = 128;
  };
  static std::optional<std::array<std::uint8_t, 16>> ToBytes(std::string_view address);
  std::vector<Range> ranges_;
};

}  // namespace kelvora::server
