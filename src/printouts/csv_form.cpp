/*
 * Writes a printout held in memory as CSV. CsvForm builds a list of columns, each a name and a
 * function from site and row to text, and CsvTable then calls them cell by cell. A scan has a row
 * per pass and an overview a row per day, each repeated for every site. The column functions refer
 * to the printout's figures and to local summaries, so the table is made before CsvForm returns.
 */
#include "printouts/csv_form.h"

#include <charconv>
#include <functional>
#include <utility>
#include <vector>

namespace heliovel {

std::string ShortestText(double v) {
  char buf[64];
  // to_chars writes no terminating null, so the string's length comes from the returned end
  // pointer. Without a precision it picks the shorter of fixed and exponent notation, which fits
  // easily in 64 characters.
  const auto result = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, result.ptr);
}

std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string q = "\"";
  for (char c : text) {
    // A quote inside the field is doubled: a"b becomes "a""b".
    if (c == '"') q += '"';
    q += c;
  }
  return q + "\"";
}

namespace {

// A CSV column: its name and its text for a site and a row.
struct CsvColumn {
  std::string name;
  // Called only while CsvTable runs, so it may hold references to data that lives until then.
  std::function<std::string(std::size_t site, std::size_t row)> cell;
};

// CsvTable: the header row, then for every row every site's fields, CR LF after each.
std::string CsvTable(const std::vector<CsvColumn>& columns, std::size_t rows, std::size_t sites) {
  std::string out;
  // The comma goes before every column but the first, so a line never ends in one.
  for (std::size_t c = 0; c < columns.size(); ++c) out += (c ? "," : "") + CsvField(columns[c].name);
  out += "\r\n";
  for (std::size_t r = 0; r < rows; ++r) {
    for (std::size_t s = 0; s < sites; ++s) {
      for (std::size_t c = 0; c < columns.size(); ++c) out += (c ? "," : "") + CsvField(columns[c].cell(s, r));
      out += "\r\n";
    }
  }
  return out;
}

// SiteCsvColumns: the site's number and place; the zone meridian of the row's first pass
// (rows zoneRowStep passes apart).
std::vector<CsvColumn> SiteCsvColumns(const WindowFigures& w, std::size_t zoneRowStep) {
  // w may be captured by reference because it names the caller's figures, which outlive this
  // function. zoneRowStep is a parameter that ends with the call, so it is captured by value. With
  // a step of 24, row 2 reads pass index 48, the first of the third day.
  return {
      {"site", [](std::size_t s, std::size_t) { return std::to_string(s + 1); }},
      {"latitude_deg", [&](std::size_t s, std::size_t) { return ShortestText(w.sites[s].latitudeDeg); }},
      {"longitude_deg", [&](std::size_t s, std::size_t) { return ShortestText(w.sites[s].longitudeDeg); }},
      {"elevation_ft", [&](std::size_t s, std::size_t) { return ShortestText(w.sites[s].elevationFeet); }},
      {"zone_meridian_deg",
       [&w, zoneRowStep](std::size_t s, std::size_t r) { return ShortestText(w.passes[s][r * zoneRowStep].zoneMeridianDeg); }},
  };
}

}  // namespace

std::string CsvForm(const Printout& p) {
  const WindowFigures& w = p.figures;
  if (p.kind == PrintoutKind::kScan) {
    // Returns a reference so that a cell does not copy the whole HourFigures to read one number.
    auto pass = [&w](std::size_t s, std::size_t r) -> const HourFigures& { return w.passes[s][r]; };
    std::vector<CsvColumn> columns = {
        {"date", [&](std::size_t, std::size_t r) { return IsoDateText(w.dates[r / 24]); }},
        {"hour", [](std::size_t, std::size_t r) { return HourCell(static_cast<int>(r % 24) + 1); }},
    };
    for (CsvColumn& c : SiteCsvColumns(w, 1)) columns.push_back(std::move(c));
    // Plain function pointers suffice here, since each column is one double and none of the
    // lambdas captures anything.
    const std::vector<std::pair<const char*, double (*)(const HourFigures&)>> values = {
        {"day", [](const HourFigures& f) { return f.currentDay; }},
        {"sun_distance_au", [](const HourFigures& f) { return f.sunDistanceAu; }},
        {"sun_declination_deg", [](const HourFigures& f) { return f.sunDeclinationDeg; }},
        {"geocentric_distance_km", [](const HourFigures& f) { return f.hourly.d1; }},
        {"previous_distance_km", [](const HourFigures& f) { return f.hourly.d2; }},
        {"geocentric_velocity_kmh", [](const HourFigures& f) { return f.geocentricVelocityKmh; }},
        {"acceleration_m_s2", [](const HourFigures& f) { return f.hourly.acceleration; }},
        {"corrected_distance_km", [](const HourFigures& f) { return f.hourly.s1; }},
        {"corrected_distance_later_km", [](const HourFigures& f) { return f.hourly.s2; }},
        {"corrected_velocity_kmh", [](const HourFigures& f) { return f.hourly.corrected; }},
        {"doppler_velocity_kmh", [](const HourFigures& f) { return f.dopplerVelocityKmh; }},
    };
    for (const auto& [name, get] : values) {
      // get = get copies the pointer into the cell function. The copy is also needed because a
      // structured binding can't be captured by name in every C++ standard that has them. pass is
      // held by reference and stays in scope until the table is built.
      columns.push_back({name, [&pass, get = get](std::size_t s, std::size_t r) { return ShortestText(get(pass(s, r))); }});
    }
    // The column exists only when there are figures behind it, so w.trueSky is never indexed while
    // empty.
    if (!w.trueSky.empty()) {
      columns.push_back({"true_sky_topocentric_kmh",
                         [&w](std::size_t s, std::size_t r) { return ShortestText(w.trueSky[s][r].topocentricKmh); }});
      columns.push_back({"true_sky_geocentric_kmh",
                         [&w](std::size_t s, std::size_t r) { return ShortestText(w.trueSky[s][r].geocentricKmh); }});
    }
    if (!w.matched.empty()) {
      // The flag belongs to the row and not to a site, so every site's line of that row repeats
      // it.
      columns.push_back({"match", [&](std::size_t, std::size_t r) { return std::string(w.matched[r] ? "1" : "0"); }});
    }
    return CsvTable(columns, w.PassCount(), w.sites.size());
  }
  // Each day is summarized once per site and then read by several columns; the cells index it as
  // [site][day].
  std::vector<std::vector<DaySummary>> days(w.sites.size());
  for (std::size_t s = 0; s < w.sites.size(); ++s) {
    for (std::size_t r = 0; r < w.dates.size(); ++r) days[s].push_back(SummarizeDay(w.passes[s], r));
  }
  std::vector<CsvColumn> columns = {
      {"date", [&](std::size_t, std::size_t r) { return IsoDateText(w.dates[r]); }},
  };
  for (CsvColumn& c : SiteCsvColumns(w, 24)) columns.push_back(std::move(c));
  // These return text instead of a double, because hours go through HourCell and numbers through
  // ShortestText.
  const std::vector<std::pair<const char*, std::function<std::string(const DaySummary&)>>> values = {
      {"sun_distance_au", [](const DaySummary& d) { return ShortestText(d.midnight->sunDistanceAu); }},
      {"sun_declination_deg", [](const DaySummary& d) { return ShortestText(d.midnight->sunDeclinationDeg); }},
      {"geocentric_velocity_kmh", [](const DaySummary& d) { return ShortestText(d.midnight->geocentricVelocityKmh); }},
      {"doppler_lowest_kmh", [](const DaySummary& d) { return ShortestText(d.lowestKmh); }},
      {"doppler_lowest_hour", [](const DaySummary& d) { return HourCell(d.lowestHour); }},
      {"doppler_highest_kmh", [](const DaySummary& d) { return ShortestText(d.highestKmh); }},
      {"doppler_highest_hour", [](const DaySummary& d) { return HourCell(d.highestHour); }},
  };
  for (const auto& [name, get] : values) {
    columns.push_back({name, [&days, get = get](std::size_t s, std::size_t r) { return get(days[s][r]); }});
  }
  // Declared outside the if because its columns keep a reference to it and are not called until
  // CsvTable at the end.
  std::vector<std::vector<TrueSkyDaySummary>> sky(w.trueSky.size());
  if (!w.trueSky.empty()) {
    for (std::size_t s = 0; s < w.sites.size(); ++s) {
      for (std::size_t r = 0; r < w.dates.size(); ++r) sky[s].push_back(SummarizeTrueSkyDay(w.trueSky[s], r));
    }
    const std::vector<std::pair<const char*, std::function<std::string(const TrueSkyDaySummary&)>>> skyValues = {
        {"true_sky_geocentric_kmh", [](const TrueSkyDaySummary& d) { return ShortestText(d.geocentricKmh); }},
        {"true_sky_topocentric_lowest_kmh", [](const TrueSkyDaySummary& d) { return ShortestText(d.lowestKmh); }},
        {"true_sky_topocentric_lowest_hour", [](const TrueSkyDaySummary& d) { return HourCell(d.lowestHour); }},
        {"true_sky_topocentric_highest_kmh", [](const TrueSkyDaySummary& d) { return ShortestText(d.highestKmh); }},
        {"true_sky_topocentric_highest_hour", [](const TrueSkyDaySummary& d) { return HourCell(d.highestHour); }},
    };
    for (const auto& [name, get] : skyValues) {
      columns.push_back({name, [&sky, get = get](std::size_t s, std::size_t r) { return get(sky[s][r]); }});
    }
  }
  if (!w.matched.empty()) {
    columns.push_back({"matched_hours", [&](std::size_t, std::size_t r) { return std::to_string(w.MatchedHoursOfDay(r)); }});
  }
  return CsvTable(columns, w.dates.size(), w.sites.size());
}

}  // namespace heliovel
