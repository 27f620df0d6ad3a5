#pragma once
// PuzzlePrinter: a puzzle on paper. An A4 page with the title, the puzzle's code and
// difficulty, the staircase of sub-grids with the category and item labels, and the
// numbered clues (flowing onto further pages when they do not fit); optionally a page
// with the answer table. Drawn with cairo, text shaped by pango (Japanese included), as
// PDF, or as one SVG with the pages stacked.
//
// Texts come from the text table in its current language. Japanese column labels stand
// upright in a vertical line, as on screen; other languages turn them a quarter.
//
// Ownership: Write borrows the board for the call and keeps nothing.
#include <string>
#include <vector>

#include "puzzle/logic_grid.h"

namespace LogicPuzzle {

class PuzzlePrinter {
 public:
  enum class Format { Pdf, Svg };

  struct Options {
    Format format = Format::Pdf;
    bool solution = false;
    // Column labels as upright vertical text (Japanese).
    bool verticalLabels = false;
    std::string code;  // shown as given, empty for none
    int stars = 0;     // 1 to 5, 0 for none
  };

  // The whole document (PDF or SVG), made in memory.
  static std::vector<unsigned char> Render(const LogicGrid& board, const Options& options);

  // Renders and replaces the file at path (through a temporary and a rename, so a
  // failed write leaves the old file whole); a failure raises Orvek::Utility::IOError
  // "cannot write PATH: <reason>".
  static void Write(const LogicGrid& board, const Options& options, const std::string& path);
};

}  // namespace LogicPuzzle
