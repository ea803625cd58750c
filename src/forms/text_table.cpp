#include "forms/text_table.h"

#include <algorithm>

namespace heliovel {
namespace {

// The lines of a band's heading: the kinds, the first and second heading.
enum class LinePart { kKinds, kHead1, kHead2 };

// TrimEnd: the trailing blanks of out after position from taken off.
void TrimEnd(std::string& out, std::size_t from) {
  std::size_t end = out.size();
  while (end > from && out[end - 1] == ' ') --end;
  out.resize(end);
}

// AppendPadded: text filled with blanks to width, on the left when right-aligned.
void AppendPadded(std::string& out, const std::string& text, std::size_t width, bool right) {
  const std::size_t blanks = text.size() >= width ? 0 : width - text.size();
  if (right) out.append(blanks, ' ');
  out += text;
  if (!right) out.append(blanks, ' ');
}

const std::string& HeadText(const Column& c, LinePart part) { return part == LinePart::kHead1 ? c.head1 : c.head2; }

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

// AppendPart: the columns' part of a heading line: their kinds or a heading.
void AppendPart(std::string& line, const std::vector<Column>& columns, LinePart part) {
  if (part == LinePart::kKinds) {
    AppendKinds(line, columns);
    return;
  }
  for (const Column& c : columns) {
    line += ' ';
    AppendPadded(line, HeadText(c, part), c.width, c.right);
  }
}

// HeadingLine: a heading line of the blocks first to end.
std::string HeadingLine(const Table& t, std::size_t first, std::size_t end, LinePart part) {
  std::string l;
  for (std::size_t c = 0; c < t.lead.size(); ++c) {
    if (c > 0) l += ' ';
    const Column& col = t.lead[c];
    if (part == LinePart::kKinds) {
      l.append(col.width, ' ');
    } else {
      AppendPadded(l, HeadText(col, part), col.width, col.right);
    }
  }
  for (std::size_t b = first; b < end; ++b) AppendPart(l, t.blocks[b].columns, part);
  AppendPart(l, t.match, part);
  TrimEnd(l, 0);
  return l;
}

}  // namespace

Column MakeColumn(std::string head1, std::string head2, bool right, std::size_t minWidth) {
  Column c{{}, std::move(head1), std::move(head2), right, 0};
  c.width = std::max({c.head1.size(), c.head2.size(), minWidth});
  return c;
}

std::vector<Column> OfKind(const std::string& kind, std::vector<Column> columns) {
  for (Column& c : columns) c.kind = kind;
  return columns;
}

std::size_t CellCount(const Table& t) {
  std::size_t n = t.lead.size() + t.match.size();
  for (const Block& b : t.blocks) n += b.columns.size();
  return n;
}

void Widen(Table& t, const std::vector<std::size_t>& cellWidths) {
  std::size_t i = 0;
  auto widen = [&](std::vector<Column>& columns) {
    for (Column& c : columns) c.width = std::max(c.width, cellWidths[i++]);
  };
  widen(t.lead);
  for (Block& b : t.blocks) widen(b.columns);
  widen(t.match);
}

void SplitWideBlocks(Table& t) {
  const std::size_t room = kTextWidth - (PartWidth(t.lead) - 1) - PartWidth(t.match);
  std::vector<Block> blocks;
  for (Block& b : t.blocks) {
    std::vector<Column> rest = std::move(b.columns);
    while (PartWidth(rest) > room && rest.size() > 1) {
      std::size_t cut = 0;
      for (std::size_t w = 0; cut < rest.size() && w + 1 + rest[cut].width <= room; ++cut) w += 1 + rest[cut].width;
      cut = std::max<std::size_t>(cut, 1);
      // Best at the end of a kind's run of columns; else not before an Hz column.
      std::size_t atKind = cut;
      while (atKind > 1 && (rest[atKind - 1].kind.empty() || rest[atKind].kind == rest[atKind - 1].kind)) --atKind;
      if (atKind > 1 || (!rest[0].kind.empty() && rest[1].kind != rest[0].kind)) {
        cut = atKind;
      } else {
        while (cut > 1 && rest[cut].head1.empty()) --cut;
      }
      blocks.push_back({b.name, std::vector<Column>(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(cut))});
      rest.erase(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(cut));
    }
    blocks.push_back({b.name, std::move(rest)});
  }
  t.blocks = std::move(blocks);
}

std::vector<TableBand> LayOutBands(const Table& t) {
  const std::size_t leadWidth = PartWidth(t.lead) - 1;
  const std::size_t matchWidth = PartWidth(t.match);
  bool kinds = false;
  for (const Block& b : t.blocks) {
    for (const Column& c : b.columns) kinds = kinds || !c.kind.empty();
  }
  std::vector<TableBand> bands;
  std::size_t next = 0;
  std::size_t cell = t.lead.size();
  while (next < t.blocks.size()) {
    std::size_t end = next + 1;
    std::size_t width = leadWidth + PartWidth(t.blocks[next].columns) + matchWidth;
    while (end < t.blocks.size() && width + PartWidth(t.blocks[end].columns) <= kTextWidth) {
      width += PartWidth(t.blocks[end++].columns);
    }
    TableBand band;
    band.firstBlock = next;
    band.endBlock = end;
    band.firstCell = cell;
    for (std::size_t b = next; b < end; ++b) cell += t.blocks[b].columns.size();
    band.label = std::string(leadWidth, ' ');
    for (std::size_t b = next; b < end; ++b)
      band.label += ' ' + Spanned(t.blocks[b].name, PartWidth(t.blocks[b].columns) - 1);
    TrimEnd(band.label, 0);
    if (kinds) band.kinds = HeadingLine(t, next, end, LinePart::kKinds);
    band.head1 = HeadingLine(t, next, end, LinePart::kHead1);
    band.head2 = HeadingLine(t, next, end, LinePart::kHead2);
    bands.push_back(std::move(band));
    next = end;
  }
  for (TableBand& band : bands) band.matchCell = cell;
  return bands;
}

void AppendBandRow(std::string& out, const Table& t, const TableBand& band, const std::vector<std::string>& cells) {
  const std::size_t from = out.size();
  std::size_t i = 0;
  for (std::size_t c = 0; c < t.lead.size(); ++c, ++i) {
    if (c > 0) out += ' ';
    AppendPadded(out, cells[i], t.lead[c].width, t.lead[c].right);
  }
  // Only the band's own blocks: a row of many sites is laid out in many bands.
  i = band.firstCell;
  for (std::size_t b = band.firstBlock; b < band.endBlock; ++b) {
    for (const Column& c : t.blocks[b].columns) {
      out += ' ';
      AppendPadded(out, cells[i++], c.width, c.right);
    }
  }
  i = band.matchCell;
  for (const Column& c : t.match) {
    out += ' ';
    AppendPadded(out, cells[i++], c.width, c.right);
  }
  TrimEnd(out, from);
  out += '\n';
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
