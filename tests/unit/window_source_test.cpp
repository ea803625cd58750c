// The window's runs of days: each begun a day early gives the passes of one unbroken run, bit
// for bit; the streamed forms are those of the window in memory; the true sky the sites share
// is each pass's own.
#include "figures/window_source.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "figures/site_passes.h"
#include "forms/csv_form.h"
#include "forms/printout.h"
#include "forms/text_form.h"
#include "support/printout_support.h"
#include "support/same_bits.h"

namespace heliovel {
namespace {

using heliovel_test::SameBits;
using heliovel_test::Site;

// Runs of days each begun a day early give the passes of one unbroken run, bit for bit.
TEST(WindowSource, RunsOfDaysAreOneUnbrokenRun) {
  const std::vector<ObserverSite> sites = {Site(46, 124, 0), Site(40.7, 74, 33), Site(19.82, 155.47, 13796)};
  const CivilDate first{1995, 3, 20};
  const CivilDate last{1995, 11, 5};
  const WindowSource source(sites, first, last, 10, false);
  ASSERT_GT(source.RunCount(), 1u);
  std::vector<std::vector<HourFigures>> unbroken(sites.size());
  for (std::size_t s = 0; s < sites.size(); ++s) {
    SitePasses run(sites[s]);
    run.RunDay(AddDays(first, -1));
    for (CivilDate d = first; d <= last; d = AddDays(d, 1)) {
      for (const HourFigures& f : run.RunDay(d)) unbroken[s].push_back(f);
    }
  }
  std::vector<std::size_t> compared(source.Slots(), 0);
  std::size_t total = 0;
  source.ForEachRun(
      [&](const RunView& v, std::size_t slot) {
        for (std::size_t s = 0; s < sites.size(); ++s) {
          for (std::size_t i = 0; i < 24 * v.days; ++i) {
            const HourFigures& a = v.passes[s][i];
            const HourFigures& b = unbroken[s][24 * v.firstDay + i];
            EXPECT_TRUE(SameBits(a, b)) << "site " << s + 1 << " pass " << 24 * v.firstDay + i;
            ++compared[slot];
          }
        }
      },
      [&](std::size_t, std::size_t slot) {
        total += compared[slot];
        compared[slot] = 0;
        return true;
      });
  EXPECT_EQ(total, unbroken[0].size() * sites.size());
}

// The streamed forms are those of the same window held in memory.
TEST(WindowSource, StreamedFormsAreTheFormsInMemory) {
  const std::vector<ObserverSite> sites = {Site(46, 124, 0), Site(40.7, 74, 33), Site(51.48, 360, 150)};
  for (PrintoutKind kind : {PrintoutKind::kScan, PrintoutKind::kOverview}) {
    Printout p;
    p.kind = kind;
    p.figures = ComputeWindow(sites, {1996, 1, 1}, {1996, 6, 30}, 10);
    const WindowSource source(sites, {1996, 1, 1}, {1996, 6, 30}, 10, false);
    std::string csv;
    std::string text;
    EXPECT_TRUE(WriteCsv(source, kind, [&](std::string_view b) { return csv += b, true; }));
    PrintoutSubject subject;
    subject.kind = kind;
    const TextPrintout t(source, subject);
    EXPECT_TRUE(WriteText(t, [&](std::string_view b) { return text += b, true; }));
    EXPECT_EQ(csv, CsvForm(p));
    EXPECT_EQ(text, TextForm(p));
  }
}

// Sites share their UTC instants' true sky: every change is still the one of its own pass.
TEST(WindowSource, SharedTrueSkyIsEachPassOwn) {
  if (!TrueSkyAvailable()) GTEST_SKIP() << "built without the true sky";
  const std::vector<ObserverSite> sites = {Site(46, 124, 0), Site(40.7, 74, 33), Site(42, 71, 10),
                                           Site(-33.87, -151.21, 190)};
  const WindowFigures w = ComputeWindow(sites, {1995, 4, 20}, {1995, 5, 3}, 10, true);
  for (std::size_t s = 0; s < sites.size(); ++s) {
    for (std::size_t i = 0; i < w.PassCount(); ++i) {
      const TrueSkyChange own =
          PassTrueSkyChange(w.sites[s], w.dates[i / 24], static_cast<int>(i % 24) + 1, w.passes[s][i].zoneMeridianDeg);
      EXPECT_EQ(std::memcmp(&own, &w.trueSky[s][i], sizeof own), 0) << "site " << s + 1 << " pass " << i;
    }
  }
}

}  // namespace
}  // namespace heliovel
