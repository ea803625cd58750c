#include "printouts/text_table.h"

#include <algorithm>

namespace heliovel {
namespace {

// The lines of a band: the kinds, the first and second heading, and the cells of a row.
enum class LinePart { kKinds, kHead1, kHead2, kCell };

// RightTrimmed: s without its trailing blanks.
std::string RightTrimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Padded: text filled with blanks to width, on the left when right-aligned.
std::string Padded(const std::string& text, std::size_t width, bool right) {
  if (text.size() >= width) return text;
  const std::string blanks(width - text.size(), ' ');
  return right ? blanks + text : text + blanks;
}

// PartText: a column's text on a line of the part; nothing on the kinds line.
const std::string& PartText(const Column& c, LinePart part, std::size_t row) {
  static const std::string kNothing;
  switch (part) {
    case LinePart::kHead1:
      return c.head1;
    case LinePart::kHead2:
      return c.head2;
    case LinePart::kCell:
      return c.cells[row];
    case LinePart::kKinds:
      break;
  }
  return kNothing;
}

// Each column of a block or of the match part is written after one blank.
std::size_t PartWidth(const std::vector<Column>& columns) {
  std::size_t w = 0;
  for (const Column& c : columns) w += 1 + c.width;
  return w;
}

// Spanned: name between dashes over inner columns, "---- SITE 1 ----".
std::string Spanned(const std::string& name, std::size_t inner) {
  const std::string text = " " + name + " ";
  const std::size_t dashes = inner > text.size() ? inner - text.size() : 0;
  return std::string(dashes / 2, '-') + text + std::string(dashes - dashes / 2, '-');
}

// AppendKinds: the kinds of the columns, each over its run of neighbouring columns of the
// same kind, blanks over columns without one.
void AppendKinds(std::string& line, const std::vector<Column>& columns) {
  for (std::size_t a = 0; a < columns.size();) {
    std::size_t b = a;
    std::size_t inner = 0;
    for (; b < columns.size() && columns[b].kind == columns[a].kind; ++b) inner += (b > a ? 1 : 0) + columns[b].width;
    line += ' ';
    line += columns[a].kind.empty() ? std::string(inner, ' ') : Spanned(columns[a].kind, inner);
    a = b;
  }
}

// AppendPart: the columns' part of a line: their kinds, a heading or the cells of row.
void AppendPart(std::string& line, const std::vector<Column>& columns, LinePart part, std::size_t row) {
  if (part == LinePart::kKinds) {
    AppendKinds(line, columns);
    return;
  }
  for (const Column& c : columns) {
    line += ' ';
    line += Padded(PartText(c, part, row), c.width, c.right);
  }
}

}  // namespace

Column MakeColumn(std::string head1, std::string head2, bool right, std::size_t rows,
                  const std::function<std::string(std::size_t)>& cell) {
  Column c{{}, std::move(head1), std::move(head2), right, {}, 0};
  c.width = std::max(c.head1.size(), c.head2.size());
  c.cells.reserve(rows);
  for (std::size_t r = 0; r < rows; ++r) {
    c.cells.push_back(cell(r));
    c.width = std::max(c.width, c.cells.back().size());
  }
  return c;
}

std::vector<Column> OfKind(const std::string& kind, std::vector<Column> columns) {
  for (Column& c : columns) c.kind = kind;
  return columns;
}

std::vector<TableBand> LayOutBands(const Table& t) {
  const std::size_t leadWidth = PartWidth(t.lead) - 1;
  const std::size_t matchWidth = PartWidth(t.match);
  const std::size_t rows = t.lead.front().cells.size();
  bool kinds = false;
  for (const Block& b : t.blocks) {
    for (const Column& c : b.columns) kinds = kinds || !c.kind.empty();
  }
  std::vector<TableBand> bands;
  std::size_t next = 0;
  while (next < t.blocks.size()) {
    std::size_t end = next + 1;
    std::size_t width = leadWidth + PartWidth(t.blocks[next].columns) + matchWidth;
    while (end < t.blocks.size() && width + PartWidth(t.blocks[end].columns) <= kTextWidth) {
      width += PartWidth(t.blocks[end++].columns);
    }
    TableBand band;
    band.label = std::string(leadWidth, ' ');
    for (std::size_t b = next; b < end; ++b) band.label += ' ' + Spanned(t.blocks[b].name, PartWidth(t.blocks[b].columns) - 1);
    auto line = [&](LinePart part, std::size_t row) {
      std::string l;
      for (std::size_t c = 0; c < t.lead.size(); ++c) {
        if (c > 0) l += ' ';
        const Column& col = t.lead[c];
        l += Padded(PartText(col, part, row), col.width, col.right);
      }
      for (std::size_t b = next; b < end; ++b) AppendPart(l, t.blocks[b].columns, part, row);
      AppendPart(l, t.match, part, row);
      return RightTrimmed(l);
    };
    band.label = RightTrimmed(band.label);
    if (kinds) band.kinds = line(LinePart::kKinds, 0);
    band.head1 = line(LinePart::kHead1, 0);
    band.head2 = line(LinePart::kHead2, 0);
    for (std::size_t r = 0; r < rows; ++r) band.rows.push_back(line(LinePart::kCell, r));
    bands.push_back(std::move(band));
    next = end;
  }
  return bands;
}

std::vector<std::string> Wrapped(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t end = text.find(' ', i);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(i, end - i);
    if (!line.empty() && line.size() + 1 + word.size() > kTextWidth) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    i = end + 1;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace heliovel
