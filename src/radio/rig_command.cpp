/*
 * Turns frequencies into command lines and answer lines into typed replies, without any input or
 * output of its own. A reply starts out as kMalformed and changes kind only after its whole text
 * has passed, so each early return reports a malformed line.
 */
#include "radio/rig_command.h"

#include <cmath>

namespace heliovel {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Digits: the value of text, decimal digits only, at most 15 of them; nothing otherwise.
std::optional<long long> Digits(std::string_view text) {
  if (text.empty() || text.size() > 15) return std::nullopt;
  long long value = 0;
  for (char c : text) {
    if (!IsDigit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

std::optional<long long> RigHz(double hz) {
  if (!std::isfinite(hz)) return std::nullopt;
  const double whole = std::round(hz);
  // The range is checked after rounding, so 0.5 passes as 1 and 0.4 is refused; it also keeps the
  // cast below within long long.
  if (whole < static_cast<double>(kRigLowestHz) || whole > static_cast<double>(kRigHighestHz)) return std::nullopt;
  return static_cast<long long>(whole);
}

std::optional<std::string> SetFrequencyLine(long long wholeHz) {
  if (wholeHz < kRigLowestHz || wholeHz > kRigHighestHz) return std::nullopt;
  return "F " + std::to_string(wholeHz) + "\n";
}

RigReply ParseRigReply(std::string_view line) {
  RigReply reply;
  constexpr std::string_view kReport = "RPRT ";
  if (line.substr(0, kReport.size()) == kReport) {
    std::string_view code = line.substr(kReport.size());
    const bool negative = !code.empty() && code.front() == '-';
    if (negative) code.remove_prefix(1);
    // Six digits at most keep the code within int. The sign is already off, so "--1" still holds a
    // '-' here and fails.
    const std::optional<long long> value = code.size() <= 6 ? Digits(code) : std::nullopt;
    if (!value) return reply;
    reply.kind = RigReply::Kind::kReport;
    reply.report = static_cast<int>(negative ? -*value : *value);
    return reply;
  }
  const std::size_t dot = line.find('.');
  const std::optional<long long> whole = Digits(line.substr(0, dot));
  if (!whole) return reply;
  bool roundUp = false;
  if (dot != std::string_view::npos) {
    const std::string_view fraction = line.substr(dot + 1);
    if (fraction.empty() || fraction.size() > 9 || !Digits(fraction)) return reply;
    // The first digit alone decides the rounding: "145500000.500000" gives 145500001, and
    // "145500000.499999" gives 145500000.
    roundUp = fraction.front() >= '5';
  }
  reply.kind = RigReply::Kind::kValue;
  reply.valueHz = *whole + (roundUp ? 1 : 0);
  return reply;
}

}  // namespace heliovel
