#pragma once
// The progress of a long printout on standard error, when that is a terminal: a line such as
// "heliovel scan: 37% (1998-04-02)" shown after the first second, rewritten at most five
// times a second, and erased at the end.
#include <chrono>
#include <cstddef>
#include <string>

#include "figures/civil_date.h"

namespace heliovel {

class Progress {
 public:
  // command: "scan" or "overview"; shows nothing unless standard error is a terminal.
  explicit Progress(std::string command);
  ~Progress() { Erase(); }
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  // PlanPasses: the passes over the window the printout makes (0 while not known).
  void PlanPasses(std::size_t passes) { planned_ = passes; }
  // BeginPass: a pass over a window of days days begins.
  void BeginPass(std::size_t days);
  // Reached: the pass has written its rows up to date, daysDone of its days.
  void Reached(std::size_t daysDone, const CivilDate& date);
  // Erase: the line taken off the terminal, if one is shown.
  void Erase();

 private:
  bool active_ = false;
  std::string command_;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point shown_;
  std::size_t planned_ = 0;
  std::size_t pass_ = 0;
  std::size_t days_ = 0;
  std::size_t width_ = 0;  // of the line shown; 0 when none is
};

}  // namespace heliovel
