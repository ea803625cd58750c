#pragma once
// Where rigctld listens: the address of a rig written [HOST][:PORT], with an IPv6 host in
// brackets ([::1]:4532), read strictly so that nothing odd reaches the resolver.
#include <string>
#include <string_view>
#include <variant>

namespace heliovel {

// The conventions of rigctld: it listens on port 4532 unless told otherwise.
inline constexpr const char* kRigDefaultHost = "localhost";
inline constexpr int kRigDefaultPort = 4532;

struct RigAddress {
  std::string host;  // a host name, an IPv4 address, or an IPv6 address without its brackets
  int port = kRigDefaultPort;
};

// Shown: the address as HOST:PORT, an IPv6 host in brackets, for messages.
std::string Shown(const RigAddress& address);

// ParseRigAddress: text written [HOST][:PORT] gives the address (an empty host is localhost,
// no port 4532), or a one-line reason why it is not one. HOST is a name of letters, digits,
// '-' and '.' (labels of at most 63 characters, 253 in all, none empty or with a '-' at an
// end), or an IPv6 address in brackets (hex digits, ':' and '.'); PORT is 1 to 65535 in
// decimal digits without a leading zero.
std::variant<RigAddress, std::string> ParseRigAddress(std::string_view text);

}  // namespace heliovel
