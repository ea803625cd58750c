/*
 * Draws a one-line status on standard error that each update overwrites in place after a carriage
 * return. BeginPass sets the day count that Reached divides by, so it comes before the pass's
 * first Reached. The width of the line on screen links Reached to Erase.
 */
#include "figures/progress.h"

#include <unistd.h>

#include <cstdio>

namespace heliovel {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kQuietStart = std::chrono::seconds(1);
constexpr auto kBetweenUpdates = std::chrono::milliseconds(200);

void Show(const std::string& text) {
  std::fputs(text.c_str(), stderr);
  std::fflush(stderr);
}

}  // namespace

Progress::Progress(std::string command)
    : active_(::isatty(STDERR_FILENO) == 1), command_(std::move(command)), start_(Clock::now()) {}

void Progress::BeginPass(std::size_t days) {
  ++pass_;
  days_ = days;
}

void Progress::Reached(std::size_t daysDone, const CivilDate& date) {
  if (!active_ || days_ == 0) return;
  const auto now = Clock::now();
  // A width of 0 means no line is up, so the gap between updates does not hold back the first one.
  if (now - start_ < kQuietStart || (width_ > 0 && now - shown_ < kBetweenUpdates)) return;
  shown_ = now;
  std::string line = "heliovel " + command_ + ": ";
  if (planned_ > 1) {
    line += "pass " + std::to_string(pass_) + " of " + std::to_string(planned_) + ", ";
  } else if (pass_ > 1) {
    line += "pass " + std::to_string(pass_) + ", ";
  }
  // Whole percent, rounded down: 2 of 3 days gives 66.
  line += std::to_string(100 * daysDone / days_) + "% (" + IsoDateText(date) + ")";
  const std::size_t width = line.size();
  // Blanks over what is left of a longer line before.
  if (width < width_) line += std::string(width_ - width, ' ');
  Show("\r" + line);
  width_ = std::max(width_, width);
}

void Progress::Erase() {
  if (width_ == 0) return;
  Show("\r" + std::string(width_, ' ') + "\r");
  width_ = 0;
}

}  // namespace heliovel
