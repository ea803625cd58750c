#pragma once
// The lines of rigctld's default protocol that the client writes and reads: `F HZ` answered
// by `RPRT 0` (or `RPRT -n`, a Hamlib error), and `f` answered by the frequency in Hz.
#include <optional>
#include <string>
#include <string_view>

namespace heliovel {

// The frequencies the client sends: whole Hz from 1 Hz to just under 1 THz, beyond what any
// receiver tunes, so that the line stays short and plain.
inline constexpr long long kRigLowestHz = 1;
inline constexpr long long kRigHighestHz = 999'999'999'999;

// RigHz: hz rounded to whole Hz (halves away from zero), or nothing when it is not finite or
// the rounded value lies outside kRigLowestHz..kRigHighestHz.
std::optional<long long> RigHz(double hz);

// SetFrequencyLine: the command that sets wholeHz (checked as RigHz checks it): "F 1296000000\n",
// plain decimal digits; nothing when wholeHz is out of range.
std::optional<std::string> SetFrequencyLine(long long wholeHz);

// The command that reads the frequency back.
inline constexpr std::string_view kGetFrequencyLine = "f\n";

// A line rigctld answered, its '\n' taken off: a report RPRT n (0 success, negative a Hamlib
// error), or a value (the frequency after `f`), or neither.
struct RigReply {
  enum class Kind { kReport, kValue, kMalformed } kind = Kind::kMalformed;
  int report = 0;         // kReport: the code
  long long valueHz = 0;  // kValue: the frequency in whole Hz
};

// ParseRigReply: line (without its '\n') as rigctld writes it: "RPRT -11", or a frequency in
// decimal digits with an optional fraction ("1296000000", older daemons "1296000000.000000"),
// rounded to whole Hz. Anything else, a '\r' included, is kMalformed.
RigReply ParseRigReply(std::string_view line);

}  // namespace heliovel
