/*
 * Writes the spans in which the sites' velocities match, and counts them by day for other
 * printouts. RunMatches first gathers the window's facts and refuses a site without passes, then
 * sends each span from ForEachMatchSpan to standard output and, if asked, through MatchPages to
 * the printer. The two outputs have separate forms, so the printer gets text whatever the chosen
 * format. TallyMatchSpans walks the same kind of window but only adds up counts and seconds.
 */
#include "commands/matches_command.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "figures/ordered_work.h"
#include "figures/utc_rows.h"
#include "figures/window.h"
#include "forms/json_lines.h"
#include "forms/match_form.h"
#include "forms/output_sink.h"
#include "matches/match_window.h"
#include "textio/device.h"
#include "textio/text_functions.h"

namespace heliovel {
namespace {

void Complain(const std::string& message) { std::fprintf(stderr, "heliovel matches: %s\n", message.c_str()); }

// SiteZones: [site] the distinct zone meridians of its passes at the window's whole UTC
// hours, ascending; empty for a site with none there.
std::vector<std::vector<double>> SiteZones(const std::vector<ObserverSite>& sites, long long from, long long to) {
  std::vector<std::vector<double>> zones(sites.size());
  for (std::size_t s = 0; s < sites.size(); ++s) {
    // Each site has its own walk, started at the window's beginning and moved forward an hour at a
    // time; hours for which it returns null add no zone.
    InstantWalk walk(sites[s], from);
    RowPass row;
    for (long long t = from; t <= to; t += 3600) {
      const HourFigures* f = walk.At(t, row);
      if (f != nullptr) AddZone(zones[s], f->zoneMeridianDeg);
    }
  }
  return zones;
}

// The text form on the printer, in pages of the hardcopy's rows, each under the title, the
// run date, the site lines and the column heads, each ended by the form feed line.
class MatchPages {
 public:
  MatchPages(Printer& printer, const MatchForm& form) : printer_(printer), form_(form) {}
  void Rows(const std::string& text) {
    for (std::size_t at = 0; at < text.size();) {
      // Each line of text, the last included, must end in a newline: without one, end is npos, at
      // wraps to 0 and the loop starts over.
      const std::size_t end = text.find('\n', at);
      // The header waits for a row to need it, so a page that has just been filled is not followed
      // by an empty one. lines_ counts rows over all calls, which lets a page span several of
      // them.
      if (lines_ % kRowsPerPage == 0) Header();
      Print(text.substr(at, end - at));
      at = end + 1;
      if (++lines_ % kRowsPerPage == 0) Print(HardcopyFormFeed());
    }
  }
  void Finish() {
    // A multiple of the page length means that no page is open, either because the last one was
    // just ended or because there were no rows. The summary then needs a header of its own;
    // otherwise it goes below the rows of the open page.
    if (lines_ % kRowsPerPage == 0) Header();
    Print("");
    Print(form_.Summary());
    Print(HardcopyFormFeed());
    printer_.Flush();
  }

 private:
  void Print(const std::string& line) {
    printer_.PrintText(line);
    printer_.EndLine();
  }
  void Header() {
    const std::vector<std::string> opening = form_.OpeningLines();
    Print(opening.front());
    Print("Program Run Date: " + SystemDateText());
    // The site lines: from after the title's blank line to the blank before the notes.
    for (std::size_t i = 2; i < opening.size() && !opening[i].empty(); ++i) Print(opening[i]);
    Print("");
    for (const std::string& h : form_.HeadLines()) Print(h);
    Print("");
  }
  Printer& printer_;
  const MatchForm& form_;
  std::size_t lines_ = 0;
};

}  // namespace

int RunMatches(const PrintoutRequest& request, const CivilDate& first, const CivilDate& last, double printerTimeout) {
  LimitMemoryForThreads();
  MatchWindow w;
  w.sites = request.sites;
  w.kind = request.matchOn;
  w.first = first;
  w.last = last;
  w.bandKmh = request.matchKmh;
  MatchFacts facts;
  facts.first = first;
  facts.last = last;
  facts.fromUtc = MatchWindowFrom(w);
  facts.toUtc = MatchWindowTo(w);
  facts.sites = request.sites;
  facts.siteSpecs = request.siteSpecs;
  facts.bandKmh = request.matchKmh;
  facts.kind = request.matchOn;
  facts.zones = SiteZones(request.sites, facts.fromUtc, facts.toUtc);
  // Checked before any output is opened, so status 2 leaves standard output and the printer
  // untouched.
  for (std::size_t s = 0; s < facts.zones.size(); ++s) {
    if (facts.zones[s].empty()) {
      Complain("the window holds no pass of SITE " + std::to_string(s + 1) + ": nothing to match");
      std::fputs("Try 'heliovel matches --help' for more information.\n", stderr);
      return 2;
    }
  }
  const SpanForm form = request.format == OutputFormat::kCsv    ? SpanForm::kCsv
                        : request.format == OutputFormat::kJson ? SpanForm::kJson
                                                                : SpanForm::kText;
  MatchForm out(facts, form);
  MatchForm printed(facts, SpanForm::kText);
  OutputSink sink(STDOUT_FILENO);
  TextPut put = [&sink](std::string_view bytes) { return sink.Write(bytes); };
  JsonLines json(put);
  // json is built on the plain put first; from here on, JSON rows pass through it on their way to
  // the sink.
  if (form == SpanForm::kJson) put = json.AsPut();
  std::unique_ptr<Printer> printer;
  // pages keeps references to the printer and to printed, so it is declared after both and
  // destroyed before them.
  std::unique_ptr<MatchPages> pages;
  if (request.printerTarget) {
    printer = std::make_unique<Printer>(*request.printerTarget);
    printer->SetTimeout(printerTimeout);
    pages = std::make_unique<MatchPages>(*printer, printed);
  }
  int status = 0;
  try {
    bool written = put(out.Opening());
    // A lost standard output still lets the printer have its pages.
    ForEachMatchSpan(w, [&](const MatchSpan& span) {
      if (pages) pages->Rows(printed.Row(span));
      const std::string row = out.Row(span);
      // Once a write has failed, written stays false and put is not called again.
      written = written && put(row);
      return written || pages != nullptr;
    });
    written = written && put(out.Closing());
    // Flush can still fail after every put has succeeded, so its result counts towards the status
    // as well.
    if (!(written && sink.Flush())) {
      Complain("standard output could not be written");
      status = 1;
    }
    if (pages) {
      pages->Finish();
      printer->Close();
    }
  } catch (const PrinterFailure& failure) {
    printer->CloseQuietly();
    Complain("printer " + *request.printerTarget + ": " + failure.message);
    status = 1;
  }
  return status;
}

std::optional<SpanTally> TallyMatchSpans(const PrintoutRequest& request, const CivilDate& first,
                                         const CivilDate& last) {
  // The negated comparison also turns away a NaN band.
  if (request.sites.size() < 2 || !(request.matchKmh > 0)) return std::nullopt;
  MatchWindow w;
  w.sites = request.sites;
  w.kind = request.matchOn;
  w.first = first;
  w.last = last;
  w.bandKmh = request.matchKmh;
  const long long from = MatchWindowFrom(w);
  // At least one day is needed, since days - 1 is the last index below.
  const std::size_t days = static_cast<std::size_t>((MatchWindowTo(w) - from) / 86400);
  SpanTally tally;
  tally.dayCounts.assign(days, 0);
  tally.daySeconds.assign(days, 0);
  ForEachMatchSpan(w, [&](const MatchSpan& span) {
    // A span belongs wholly to the day of its crossing: one from 23:50 to 00:30 that crosses at
    // 00:10 gives all 40 minutes to the second day. A crossing exactly at the window's end would
    // index one past the last day, as 259200 / 86400 = 3 in a window of three days, and is held to
    // index 2.
    const std::size_t day = std::min(days - 1, static_cast<std::size_t>((span.crossingUtc - from) / 86400));
    ++tally.count;
    tally.seconds += span.LengthSeconds();
    ++tally.dayCounts[day];
    tally.daySeconds[day] += span.LengthSeconds();
    return true;
  });
  return tally;
}

}  // namespace heliovel
