#pragma once
// Chebyshev series: a smooth function sampled at the n Chebyshev nodes of [-1, 1] gives the n
// coefficients of the series that takes those values there (its interpolant), summed then
// anywhere in the interval; and ChebyshevBlocks, such series fitted over fixed blocks of days.
// The true sky's slowly changing parts are fitted so (sky_track.h).

#include <array>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace heliovel {

// The most nodes (and so coefficients) a series takes.
constexpr int kMostChebyshevNodes = 32;

// ChebyshevNode: node k (0 to n - 1) of n on [-1, 1]: cos(pi (k + 1/2) / n), from 1 down to -1.
double ChebyshevNode(int k, int n);

// FitChebyshev: the n coefficients c (out) of the series through the n values
// f(ChebyshevNode(k, n)), k = 0 to n - 1; 1 <= n <= kMostChebyshevNodes.
void FitChebyshev(const double* values, int n, double* coefficients);

// SumChebyshev: c[0] + c[1] T1(x) + ... + c[n-1] T(n-1)(x) at x in [-1, 1], by Clenshaw's
// recurrence.
double SumChebyshev(const double* coefficients, int n, double x);

// DifferentiateChebyshev: the n - 1 coefficients (out; none for n = 1) of the derivative in x
// of the series of n coefficients, in SumChebyshev's form.
void DifferentiateChebyshev(const double* coefficients, int n, double* derivative);

// One block's series: index counts the blocks from the epoch.
struct ChebyshevBlock {
  long long index;
  std::vector<double> coefficients;  // [function * nodes + j]
};

// Blocks kept for the whole process and shared by its threads: a block fitted once serves
// every later run of days. The lock guards only the lookup and the keeping (a block is fitted
// outside it; two threads that fit the same block at once fit the same bits, and the first is
// kept). The oldest blocks go once more than `most` are kept.
class ChebyshevStore {
 public:
  explicit ChebyshevStore(std::size_t most) : most_(most) {}

  // Find: the block of that index, null when none is kept.
  std::shared_ptr<const ChebyshevBlock> Find(long long index);
  // Keep: keeps the block unless one of its index is kept already; gives the block kept.
  std::shared_ptr<const ChebyshevBlock> Keep(std::shared_ptr<const ChebyshevBlock> block);

 private:
  std::mutex lock_;
  std::size_t most_;
  std::unordered_map<long long, std::shared_ptr<const ChebyshevBlock>> blocks_;
  std::deque<long long> order_;  // the indices kept, oldest first
};

// Functions of time fitted block by block: block b spans the days [b, b + 1) * spanDays from
// the epoch, each function's series through `nodes` nodes of the block. A value depends only
// on its day, not on what was asked before; the last few blocks are at hand (for callers that
// go about in time order), the others in the store.
class ChebyshevBlocks {
 public:
  // Sample: the functions' values (out, `functions` of them) at the Julian date jd1 + jd2.
  using Sample = void (*)(double jd1, double jd2, double* values);

  // functions: how many (1 or more); spanDays > 0; nodes 1 to kMostChebyshevNodes; epochJd a
  // whole or half day, so that every block's start is exact; store: the blocks shared with
  // other users of the same functions, cadence and epoch (it must outlive this).
  ChebyshevBlocks(int functions, double spanDays, int nodes, double epochJd, Sample sample, ChebyshevStore& store);

  // Values: the first `count` fitted functions (out; all of them without count) at the Julian
  // date jd1 + jd2 (jd1 the larger part: the offset into the block is taken from jd1 and jd2
  // apart, so it keeps the two parts' precision); NaN for a date not finite or more than 1e12
  // days from the epoch.
  void Values(double jd1, double jd2, double* values) { Values(jd1, jd2, values, functions_); }
  void Values(double jd1, double jd2, double* values, int count);

  // PerDay: the first `count` functions' derivatives (out, per day) at jd1 + jd2, those of
  // their fitted series; NaN as Values.
  void PerDay(double jd1, double jd2, double* perDay, int count);

 private:
  static constexpr int kAtHand = 3;

  const ChebyshevBlock& Find(long long index);
  // Locate: the block of jd1 + jd2 and the date's place x in it (-1 to 1); null when none.
  const ChebyshevBlock* Locate(double jd1, double jd2, double& x);
  // Fit: block `index` fitted from the functions' samples.
  std::shared_ptr<const ChebyshevBlock> Fit(long long index) const;

  int functions_;
  double spanDays_;
  int nodes_;
  double epochJd_;
  Sample sample_;
  ChebyshevStore& store_;
  std::array<std::shared_ptr<const ChebyshevBlock>, kAtHand> atHand_;
  int next_ = 0;  // the slot a new block takes: the one filled longest ago
};

}  // namespace heliovel
