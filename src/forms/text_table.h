#pragma once
// The text table engine: columns as wide as their widest text, grouped in named blocks with
// the kind of each run of columns above them, laid out in bands of blocks side by side within
// the text width; rows written a line at a time from their cells; and paragraphs cut into
// lines of that width.
#include <cstddef>
#include <string>
#include <vector>

namespace heliovel {

// The widest line the text form writes: one less than the 80 columns, because the printer
// ends a line of its own after the 80th character.
inline constexpr std::size_t kTextWidth = 79;

// A column of the text form: two heading lines, right-aligned cells or not, and its width
// (at least that of its headings; widened to its widest cell by the table's first pass). Its
// kind ("CLASSIC", "TRUE SKY" or nothing) is written over it and its neighbours of the same
// kind.
struct Column {
  std::string kind;
  std::string head1;
  std::string head2;
  bool right = false;
  std::size_t width = 0;
};

// MakeColumn: a column with its headings, as wide as the wider of them or minWidth.
Column MakeColumn(std::string head1, std::string head2, bool right, std::size_t minWidth = 0);

// OfKind: columns with their kind set.
std::vector<Column> OfKind(const std::string& kind, std::vector<Column> columns);

// A site's block of columns, named above them.
struct Block {
  std::string name;
  std::vector<Column> columns;
};

// A table: the lead columns (date, hour) on every band, the blocks, and the match columns
// after the blocks of every band. The lead has at least one column. A row's cells are given
// in this order: lead, every block's, match.
struct Table {
  std::vector<Column> lead;
  std::vector<Block> blocks;  // one per site, or two (classic, true sky) in the overview
  std::vector<Column> match;  // empty with one site
};

// CellCount: the cells of a row of t.
std::size_t CellCount(const Table& t);
// Widen: every column of t at least as wide as the cell of the same place in cells.
void Widen(Table& t, const std::vector<std::size_t>& cellWidths);

// A table's band: one or more site blocks side by side, with its heading lines; rows holds
// its row lines where a layout is kept in memory.
struct TableBand {
  std::size_t firstBlock = 0;
  std::size_t endBlock = 0;   // one past the band's last block
  std::size_t firstCell = 0;  // the row's cell of its first block's first column
  std::size_t matchCell = 0;  // the row's cell of the first match column
  std::string label;          // the site names above their blocks
  std::string kinds;          // "CLASSIC" and "TRUE SKY" above their columns; empty without kinds
  std::string head1;
  std::string head2;
  std::vector<std::string> rows;
};

// SplitWideBlocks: every block too wide for a band of its own (with the lead and match
// columns, within kTextWidth) cut into blocks of the same name that fit, each as full as it
// can be, cut at the end of a kind's run of columns where one ends within it, else not
// before a column without a first heading line (a velocity's Hz). The cells of a row keep
// their order. Call after Widen.
void SplitWideBlocks(Table& t);

// LayOutBands: the table as bands of side-by-side blocks within kTextWidth; the lead columns
// are joined by one blank, and blocks follow each other while they fit. Lines carry no
// trailing blanks. The bands' rows are left empty.
std::vector<TableBand> LayOutBands(const Table& t);

// AppendBandRow: the line of a row of the band (cells in the table's order) and "\n" at the
// end of out, without trailing blanks.
void AppendBandRow(std::string& out, const Table& t, const TableBand& band, const std::vector<std::string>& cells);

// Wrapped: text cut at blanks into lines of at most kTextWidth characters.
std::vector<std::string> Wrapped(const std::string& text);

}  // namespace heliovel
