#pragma once
// Helpers shared by the printouts' unit tests.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "doppler/observer_site.h"
#include "forms/csv_form.h"
#include "forms/printout.h"
#include "forms/text_form.h"
#include "textio/device.h"

namespace heliovel_test {

// A site as the command line gives it (degrees north and west, feet).
inline heliovel::ObserverSite Site(double lat, double lon, double elevation) {
  heliovel::ObserverSite s;
  s.latitudeDeg = lat;
  s.longitudeDeg = lon;
  s.elevationFeet = elevation;
  return s;
}

// The lines of a text, with a CR before each LF dropped (CSV and printer lines end in CR LF).
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.push_back(l);
  }
  return lines;
}

// The bytes the printer device sends for a printout's pages (through a temporary file).
inline std::string PrintedPages(const heliovel::Printout& p, const std::string& runDate) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("heliovel-pages-" + std::to_string(::getpid()));
  {
    heliovel::Printer printer(file.string());
    heliovel::PrintPages(printer, p, runDate);
    printer.Close();
  }
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(file);
  return bytes;
}

}  // namespace heliovel_test
