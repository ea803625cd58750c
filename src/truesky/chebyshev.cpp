/*
 * Fits smooth functions of time with Chebyshev series over fixed blocks of days, then sums or
 * differentiates those series at a date. A request turns its date into a block index and a place x
 * in [-1, 1]; the block comes from the few at hand, else from the shared store, else from a new
 * fit that is offered to the store. Coefficients lie function after function, nodes_ apart, in
 * fitting and reading alike.
 */
#include "truesky/chebyshev.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace heliovel {

double ChebyshevNode(int k, int n) { return std::cos(std::numbers::pi * (k + 0.5) / n); }

void FitChebyshev(const double* values, int n, double* coefficients) {
  for (int j = 0; j < n; ++j) {
    double sum = 0;
    // The cosine is Tj at node k, since Tj(cos t) = cos(j t).
    for (int k = 0; k < n; ++k) sum += values[k] * std::cos(std::numbers::pi * j * (k + 0.5) / n);
    // The constant term is a plain mean, the others twice one: values 3 and 1 at two nodes give 2
    // and 1.414, and 2 + 1.414 * 0.7071 is 3 again.
    coefficients[j] = (j == 0 ? 1.0 : 2.0) * sum / n;
  }
}

double SumChebyshev(const double* coefficients, int n, double x) {
  double b1 = 0;
  double b2 = 0;
  for (int j = n - 1; j >= 1; --j) {
    const double b0 = 2 * x * b1 - b2 + coefficients[j];
    b2 = b1;
    b1 = b0;
  }
  // The last step takes x, not 2x, so it stays outside the loop; with n = 1 it gives
  // coefficients[0] alone.
  return x * b1 - b2 + coefficients[0];
}

void DifferentiateChebyshev(const double* coefficients, int n, double* derivative) {
  // d(j-1) = d(j+1) + 2 j c(j), from the top down; the first halved for SumChebyshev's form.
  double above = 0;  // d(j+1)
  double at = 0;     // d(j)
  for (int j = n - 1; j >= 1; --j) {
    // For T2 (0, 0, 1) this gives 4 at j = 2 and 0 at j = 1: the series 4x, the slope of 2x^2 - 1.
    const double below = above + 2 * j * coefficients[j];
    above = at;
    at = below;
    derivative[j - 1] = below;
  }
  if (n > 1) derivative[0] /= 2;
}

std::shared_ptr<const ChebyshevBlock> ChebyshevStore::Find(long long index) {
  const std::lock_guard<std::mutex> hold(lock_);
  const auto at = blocks_.find(index);
  return at == blocks_.end() ? nullptr : at->second;
}

std::shared_ptr<const ChebyshevBlock> ChebyshevStore::Keep(std::shared_ptr<const ChebyshevBlock> block) {
  const std::lock_guard<std::mutex> hold(lock_);
  const auto [at, added] = blocks_.emplace(block->index, block);
  // Leaving before the push keeps each index in order_ once.
  if (!added) return at->second;
  order_.push_back(block->index);
  if (order_.size() > most_) {
    // This drops only the store's own share: a block still at hand elsewhere lives on.
    blocks_.erase(order_.front());
    order_.pop_front();
  }
  return block;
}

ChebyshevBlocks::ChebyshevBlocks(int functions, double spanDays, int nodes, double epochJd, Sample sample,
                                 ChebyshevStore& store)
    : functions_(functions), spanDays_(spanDays), nodes_(nodes), epochJd_(epochJd), sample_(sample), store_(store) {}

std::shared_ptr<const ChebyshevBlock> ChebyshevBlocks::Fit(long long index) const {
  auto b = std::make_shared<ChebyshevBlock>();
  b->index = index;
  b->coefficients.assign(static_cast<std::size_t>(functions_ * nodes_), 0);
  const double start = epochJd_ + static_cast<double>(index) * spanDays_;
  std::vector<double> values(static_cast<std::size_t>(functions_ * nodes_));
  std::vector<double> at(static_cast<std::size_t>(functions_));
  for (int k = 0; k < nodes_; ++k) {
    sample_(start, spanDays_ / 2 * (1 + ChebyshevNode(k, nodes_)), at.data());
    for (int f = 0; f < functions_; ++f) values[static_cast<std::size_t>(f * nodes_ + k)] = at[f];
  }
  for (int f = 0; f < functions_; ++f) FitChebyshev(&values[f * nodes_], nodes_, &b->coefficients[f * nodes_]);
  return b;
}

const ChebyshevBlock& ChebyshevBlocks::Find(long long index) {
  // The slots are read and filled without a lock. The reference returned stays good while its slot
  // holds the block, that is until the third later miss.
  for (const auto& b : atHand_) {
    if (b != nullptr && b->index == index) return *b;
  }
  std::shared_ptr<const ChebyshevBlock> b = store_.Find(index);
  if (b == nullptr) b = store_.Keep(Fit(index));
  atHand_[next_] = b;
  next_ = (next_ + 1) % kAtHand;
  return *b;
}

const ChebyshevBlock* ChebyshevBlocks::Locate(double jd1, double jd2, double& x) {
  const double days = (jd1 - epochJd_) + jd2;
  // Past 1e12 days (or not finite) no block index is exact: no value.
  if (!(std::fabs(days) < 1e12)) return nullptr;
  // Floor, not truncation, so that a day before the epoch falls in block -1, not 0.
  const double index = std::floor(days / spanDays_);
  const ChebyshevBlock& b = Find(static_cast<long long>(index));
  // jd1 less the block's start is exact for the dates of a calendar (within a factor two).
  const double start = epochJd_ + index * spanDays_;
  // Two days into an 8-day block give 2 / 4 - 1 = -0.5; the clamp takes off rounding just past the
  // ends.
  x = std::clamp(((jd1 - start) + jd2) / (spanDays_ / 2) - 1, -1.0, 1.0);
  return &b;
}

void ChebyshevBlocks::Values(double jd1, double jd2, double* values, int count) {
  double x = 0;
  const ChebyshevBlock* b = Locate(jd1, jd2, x);
  for (int f = 0; f < count; ++f) {
    values[f] =
        b == nullptr ? std::numeric_limits<double>::quiet_NaN() : SumChebyshev(&b->coefficients[f * nodes_], nodes_, x);
  }
}

void ChebyshevBlocks::PerDay(double jd1, double jd2, double* perDay, int count) {
  double x = 0;
  const ChebyshevBlock* b = Locate(jd1, jd2, x);
  double derivative[kMostChebyshevNodes];
  for (int f = 0; f < count; ++f) {
    // A single node fits a constant, whose derivative has no coefficients to sum.
    if (b == nullptr || nodes_ < 2) {
      perDay[f] = b == nullptr ? std::numeric_limits<double>::quiet_NaN() : 0.0;
      continue;
    }
    DifferentiateChebyshev(&b->coefficients[f * nodes_], nodes_, derivative);
    // x runs over the block's span in 2 units.
    perDay[f] = SumChebyshev(derivative, nodes_ - 1, x) * (2 / spanDays_);
  }
}

}  // namespace heliovel
