/*
 * Checks the written form of a rig's address, splits it into host and port, and writes an address
 * back as text. ParseRigAddress cuts the text into a host and a rest that begins with ':', then
 * hands each part to a checker that returns an empty string or the reason for refusal. The first
 * reason found becomes the result, so an address comes back only when both parts passed.
 */
#include "radio/rig_address.h"

#include <arpa/inet.h>

#include <algorithm>

namespace heliovel {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHex(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// NameProblem: why text is not a host name (dotted labels of letters, digits and inner '-'),
// or empty when it is one. An IPv4 address is a name of digit labels.
std::string NameProblem(std::string_view name) {
  if (name.size() > 253) return "the host name is longer than 253 characters";
  std::size_t start = 0;
  // The bound is <= so that a trailing dot is caught: for "a." start becomes 2, equal to the size,
  // and one more turn finds an empty label. Otherwise the last label moves start past the size and
  // the loop ends.
  while (start <= name.size()) {
    const std::size_t dot = std::min(name.find('.', start), name.size());
    const std::string_view label = name.substr(start, dot - start);
    if (label.empty()) return "the host name has an empty label";
    if (label.size() > 63) return "a label of the host name is longer than 63 characters";
    for (char c : label) {
      if (!IsLetter(c) && !IsDigit(c) && c != '-') return "the host name may hold only letters, digits, '-' and '.'";
    }
    if (label.front() == '-' || label.back() == '-') return "a label of the host name begins or ends with '-'";
    start = dot + 1;
  }
  return {};
}

// Ipv6Problem: why text (between the brackets) is not an IPv6 address, or empty.
std::string Ipv6Problem(std::string_view text) {
  for (char c : text) {
    if (!IsHex(c) && c != ':' && c != '.') return "the IPv6 address may hold only hex digits, ':' and '.'";
  }
  in6_addr parsed{};
  const std::string copy(text);
  // The loop above has refused NUL bytes, so the C string that inet_pton reads is the whole text.
  if (text.empty() || inet_pton(AF_INET6, copy.c_str(), &parsed) != 1) return "the IPv6 address is not well formed";
  return {};
}

// PortProblem: why text is not a port number 1 to 65535, or empty; *port set when it is.
std::string PortProblem(std::string_view text, int* port) {
  if (text.empty()) return "the port is missing after ':'";
  for (char c : text) {
    if (!IsDigit(c)) return "the port may hold only decimal digits";
  }
  // Refusing a leading zero also refuses port 0, and the limit of five digits keeps the sum below
  // at 99999 or less, well within int.
  if (text.front() == '0' || text.size() > 5) return "the port must be a number from 1 to 65535";
  int value = 0;
  for (char c : text) value = value * 10 + (c - '0');
  if (value > 65535) return "the port must be a number from 1 to 65535";
  *port = value;
  return {};
}

}  // namespace

std::string Shown(const RigAddress& address) {
  const bool v6 = address.host.find(':') != std::string::npos;
  return (v6 ? "[" + address.host + "]" : address.host) + ":" + std::to_string(address.port);
}

std::variant<RigAddress, std::string> ParseRigAddress(std::string_view text) {
  RigAddress address;
  std::string_view host = text;
  std::string_view rest;
  std::string problem;
  if (!text.empty() && text.front() == '[') {
    const std::size_t close = text.find(']');
    if (close == std::string_view::npos) return std::string("the IPv6 address lacks its closing ']'");
    host = text.substr(1, close - 1);
    rest = text.substr(close + 1);
    if (!rest.empty() && rest.front() != ':') return std::string("only ':PORT' may follow the IPv6 address");
    problem = Ipv6Problem(host);
  } else {
    const std::size_t colon = text.find(':');
    if (colon != std::string_view::npos) {
      host = text.substr(0, colon);
      rest = text.substr(colon);
      // For "::1" the first colon is at index 0, so the search from index 1 finds the second one
      // and the message asks for brackets.
      if (rest.find(':', 1) != std::string_view::npos)
        return std::string("an IPv6 address must be written in brackets");
    }
    if (!host.empty()) problem = NameProblem(host);
  }
  // The rest keeps its ':', so "host:" hands PortProblem an empty text and is refused, while text
  // without a colon leaves the default port.
  if (problem.empty() && !rest.empty()) problem = PortProblem(rest.substr(1), &address.port);
  if (!problem.empty()) return problem;
  address.host = host.empty() ? kRigDefaultHost : std::string(host);
  return address;
}

}  // namespace heliovel
