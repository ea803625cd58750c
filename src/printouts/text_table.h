#pragma once
// The text table engine: columns as wide as their widest text, grouped in named blocks with
// the kind of each run of columns above them, laid out in bands of blocks side by side within
// the text width; and paragraphs cut into lines of that width.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace heliovel {

// The widest line the text form writes: one less than the 80 columns, because the printer
// ends a line of its own after the 80th character.
inline constexpr std::size_t kTextWidth = 79;

// A column of the text form: two heading lines and a cell per row; as wide as its widest text.
// Its kind ("CLASSIC", "TRUE SKY" or nothing) is written over it and its neighbours of the
// same kind.
struct Column {
  std::string kind;
  std::string head1;
  std::string head2;
  bool right = false;
  std::vector<std::string> cells;
  std::size_t width = 0;
};

// MakeColumn: a column with its headings and the cell text of every row, right-aligned or not.
Column MakeColumn(std::string head1, std::string head2, bool right, std::size_t rows,
                  const std::function<std::string(std::size_t)>& cell);

// OfKind: columns with their kind set.
std::vector<Column> OfKind(const std::string& kind, std::vector<Column> columns);

// A site's block of columns, named above them.
struct Block {
  std::string name;
  std::vector<Column> columns;
};

// A table: the lead columns (date, hour) on every band, the blocks, and the match columns
// after the blocks of every band. The lead has at least one column.
struct Table {
  std::vector<Column> lead;
  std::vector<Block> blocks;  // one per site, or two (classic, true sky) in the overview
  std::vector<Column> match;  // empty with one site
};

// A table of one or more site blocks side by side, with its heading lines and rows.
struct TableBand {
  std::string label;  // the site names above their blocks
  std::string kinds;  // "CLASSIC" and "TRUE SKY" above their columns; empty without kinds
  std::string head1;
  std::string head2;
  std::vector<std::string> rows;
};

// LayOutBands: the table as bands of side-by-side blocks within kTextWidth; the lead columns
// are joined by one blank, and blocks follow each other while they fit. Lines carry no
// trailing blanks.
std::vector<TableBand> LayOutBands(const Table& t);

// Wrapped: text cut at blanks into lines of at most kTextWidth characters.
std::vector<std::string> Wrapped(const std::string& text);

}  // namespace heliovel
