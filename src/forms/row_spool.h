#pragma once
// The text form's rows between its one computing pass and its bands: each run of days's cells
// kept in an unnamed temporary file, a segment for every block of columns, so that a band reads
// back only its own blocks' cells and memory holds no more than a run whatever the window.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace heliovel {

// A cell text appended to a segment: its length (a base-128 varint) and its bytes.
void AppendSpoolCell(std::string& segment, std::string_view cell);
// NextSpoolCell: the cell at at in segment, at moved past it.
std::string_view NextSpoolCell(std::string_view segment, std::size_t& at);

// The failure of the temporary file (no space, no folder): its reason in one line.
struct SpoolFailure {
  std::string message;
};

class RowSpool {
 public:
  // An unnamed file in $TMPDIR (else /tmp), gone when the spool is. Throws SpoolFailure.
  RowSpool();
  ~RowSpool();
  RowSpool(const RowSpool&) = delete;
  RowSpool& operator=(const RowSpool&) = delete;

  // AppendRun: a run of rows rows, segments[k] the cells of segment k for every row in order.
  // Throws SpoolFailure.
  void AppendRun(std::size_t rows, const std::vector<std::string>& segments);
  std::size_t RunCount() const { return runs_; }

  // ReadRuns: for every run in order, read(rows, segments) with the wanted segments' bytes
  // (the others empty); stops when read returns false. Throws SpoolFailure.
  template <class Read>
  bool ReadRuns(const std::vector<bool>& wanted, Read read) const {
    std::uint64_t at = 0;
    std::vector<std::string> segments(wanted.size());
    for (std::size_t run = 0; run < runs_; ++run) {
      const std::size_t rows = ReadRun(at, wanted, segments);
      if (!read(rows, segments)) return false;
    }
    return true;
  }

 private:
  // ReadRun: the run that starts at at; at moved to the next one.
  std::size_t ReadRun(std::uint64_t& at, const std::vector<bool>& wanted, std::vector<std::string>& segments) const;
  void ReadAt(std::uint64_t at, char* to, std::size_t size) const;
  void Flush() const;

  int fd_ = -1;
  std::size_t runs_ = 0;
  mutable std::string pending_;  // written bytes not yet in the file
  std::uint64_t size_ = 0;       // the file's length with pending_ included
};

}  // namespace heliovel
