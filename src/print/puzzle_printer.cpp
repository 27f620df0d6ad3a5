#include "print/puzzle_printer.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "platform/atomic_file.h"
#include "storage/text_data.h"

namespace LogicPuzzle {

namespace {

using Orvek::TextData;

constexpr double kPageWidth = 595.28;  // A4 in points
constexpr double kPageHeight = 841.89;
constexpr double kMargin = 40;
constexpr double kLabelFont = 9;
constexpr double kClueFont = 10;
constexpr double kMaxCell = 24;

struct LayoutDeleter {
  void operator()(PangoLayout* l) const { g_object_unref(l); }
};
using Layout = std::unique_ptr<PangoLayout, LayoutDeleter>;

Layout MakeLayout(cairo_t* cr, const std::string& text, double size, bool bold) {
  Layout layout(pango_cairo_create_layout(cr));
  // Unhinted metrics: text measures the same on every surface, so the page breaks found
  // while measuring are the ones drawn.
  cairo_font_options_t* fontOptions = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(fontOptions, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(fontOptions, CAIRO_HINT_STYLE_NONE);
  pango_cairo_context_set_font_options(pango_layout_get_context(layout.get()), fontOptions);
  cairo_font_options_destroy(fontOptions);
  pango_layout_context_changed(layout.get());
  PangoFontDescription* font = pango_font_description_from_string("Sans");
  pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
  if (bold) pango_font_description_set_weight(font, PANGO_WEIGHT_BOLD);
  pango_layout_set_font_description(layout.get(), font);
  pango_font_description_free(font);
  pango_layout_set_text(layout.get(), text.c_str(), -1);
  return layout;
}

// Logical size in points.
void SizeOf(PangoLayout* layout, double& w, double& h) {
  int pw = 0, ph = 0;
  pango_layout_get_size(layout, &pw, &ph);
  w = static_cast<double>(pw) / PANGO_SCALE;
  h = static_cast<double>(ph) / PANGO_SCALE;
}

double TextWidth(cairo_t* cr, const std::string& text, double size, bool bold) {
  double w = 0, h = 0;
  SizeOf(MakeLayout(cr, text, size, bold).get(), w, h);
  return w;
}

// Draws text with its top left at (x, y); with width > 0 it wraps (and aligns) within
// it. Returns the height drawn.
double DrawText(cairo_t* cr, const std::string& text, double x, double y, double size, bool bold, double width = 0,
                PangoAlignment align = PANGO_ALIGN_LEFT) {
  Layout layout = MakeLayout(cr, text, size, bold);
  if (width > 0) {
    pango_layout_set_width(layout.get(), static_cast<int>(width * PANGO_SCALE));
    pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
    pango_layout_set_alignment(layout.get(), align);
  }
  double w = 0, h = 0;
  SizeOf(layout.get(), w, h);
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, layout.get());
  return h;
}

// A label along a column. Vertical writing stacks upright characters from the top down
// (east gravity turns each glyph back upright on a line turned a quarter); other text is
// turned a quarter and read from the bottom up.
Layout ColumnLayout(cairo_t* cr, const std::string& text, double size, bool bold, bool vertical) {
  Layout layout = MakeLayout(cr, text, size, bold);
  if (vertical) {
    PangoContext* context = pango_layout_get_context(layout.get());
    pango_context_set_base_gravity(context, PANGO_GRAVITY_EAST);
    pango_context_set_gravity_hint(context, PANGO_GRAVITY_HINT_STRONG);
    pango_layout_context_changed(layout.get());
  }
  return layout;
}

// Its length along the column.
double LabelLength(cairo_t* cr, const std::string& text, double size, bool vertical) {
  double w = 0, h = 0;
  SizeOf(ColumnLayout(cr, text, size, false, vertical).get(), w, h);
  return w;
}

// Draws the label centred on centerX and ending at bottom.
void DrawColumnLabel(cairo_t* cr, const std::string& text, double centerX, double bottom, double size, bool vertical,
                     bool bold = false) {
  Layout layout = ColumnLayout(cr, text, size, bold, vertical);
  double w = 0, h = 0;
  SizeOf(layout.get(), w, h);
  cairo_save(cr);
  if (vertical) {
    cairo_translate(cr, centerX + h / 2, bottom - w);
    cairo_rotate(cr, M_PI / 2);
  } else {
    cairo_translate(cr, centerX - h / 2, bottom);
    cairo_rotate(cr, -M_PI / 2);
  }
  pango_cairo_update_layout(cr, layout.get());
  cairo_move_to(cr, 0, 0);
  pango_cairo_show_layout(cr, layout.get());
  cairo_restore(cr);
}

std::string Stars(int stars) {
  std::string s;
  for (int i = 1; i <= 5; ++i) s += i <= stars ? "\u2605" : "\u2606";
  return s;
}

class PageWriter {
 public:
  // The document is made in memory: the file is written only once it is whole, so a
  // failure never leaves half a document over an old one.
  PageWriter(const PuzzlePrinter::Options& options, int pages) : options_(options) {
    // An SVG holds one page: the pages are stacked in it.
    if (options.format == PuzzlePrinter::Format::Pdf)
      surface_ = cairo_pdf_surface_create_for_stream(&PageWriter::Append, &bytes_, kPageWidth, kPageHeight);
    else
      surface_ = cairo_svg_surface_create_for_stream(&PageWriter::Append, &bytes_, kPageWidth, kPageHeight * pages);
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
      const std::string why = cairo_status_to_string(cairo_surface_status(surface_));
      cairo_surface_destroy(surface_);
      throw Orvek::Utility::IOError("cannot make the document: " + why);
    }
    cr_ = cairo_create(surface_);
  }
  ~PageWriter() {
    if (cr_ != nullptr) cairo_destroy(cr_);
    if (surface_ != nullptr) cairo_surface_destroy(surface_);
  }
  PageWriter(const PageWriter&) = delete;
  PageWriter& operator=(const PageWriter&) = delete;

  cairo_t* Context() const { return cr_; }

  // Starts page k (from 0): a white sheet in the page's own coordinates.
  void BeginPage(int k) {
    cairo_identity_matrix(cr_);
    if (options_.format == PuzzlePrinter::Format::Svg) cairo_translate(cr_, 0, kPageHeight * k);
    cairo_set_source_rgb(cr_, 1, 1, 1);
    cairo_rectangle(cr_, 0, 0, kPageWidth, kPageHeight);
    cairo_fill(cr_);
    cairo_set_source_rgb(cr_, 0, 0, 0);
  }
  void EndPage() {
    if (options_.format == PuzzlePrinter::Format::Pdf) cairo_show_page(cr_);
  }
  // Ends the document and hands over its bytes.
  std::vector<unsigned char> Finish() {
    cairo_destroy(cr_);
    cr_ = nullptr;
    cairo_surface_finish(surface_);
    const cairo_status_t status = cairo_surface_status(surface_);
    cairo_surface_destroy(surface_);
    surface_ = nullptr;
    if (status != CAIRO_STATUS_SUCCESS)
      throw Orvek::Utility::IOError(std::string("cannot make the document: ") + cairo_status_to_string(status));
    return std::move(bytes_);
  }

 private:
  static cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
    try {
      auto* out = static_cast<std::vector<unsigned char>*>(closure);
      out->insert(out->end(), data, data + length);
      return CAIRO_STATUS_SUCCESS;
    } catch (const std::bad_alloc&) {
      return CAIRO_STATUS_NO_MEMORY;
    }
  }

  const PuzzlePrinter::Options& options_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  std::vector<unsigned char> bytes_;
};

// The staircase as on screen: block row v shows category v, block column j shows
// category C - 1 - j, and row v holds the sub-grids for j = 0 .. C - 2 - v.
struct GridGeometry {
  double left = 0, top = 0, cell = 0;
  int blocks = 0, n = 0;
  double Bottom() const { return top + blocks * n * cell; }
};

double DrawHeader(cairo_t* cr, const LogicGrid& board, const PuzzlePrinter::Options& options) {
  double y = kMargin;
  const std::string title =
      TextData::Text("PRINT_TITLE") + " \u2014 " + TextData::Text("LV" + std::to_string(board.GetLevel()));
  y += DrawText(cr, title, kMargin, y, 18, true, kPageWidth - 2 * kMargin);
  std::string line;
  if (!options.code.empty()) line += TextData::Text("CODE") + ": " + options.code;
  if (options.stars > 0)
    line += (line.empty() ? "" : "    ") + TextData::Text("DIFFICULTY") + ": " + Stars(options.stars);
  if (!line.empty()) y += 4 + DrawText(cr, line, kMargin, y + 4, 11, false);
  return y + 14;
}

GridGeometry DrawGrid(cairo_t* cr, const LogicGrid& board, bool vertical, double top) {
  const int C = board.CountCategory();
  const int n = board.CountItem();
  GridGeometry g;
  g.blocks = C - 1;
  g.n = n;
  // Row labels: the category title turned a quarter, then the item names.
  double itemWidth = 0;
  for (int v = 0; v < C - 1; ++v)
    for (int i = 0; i < n; ++i)
      itemWidth = std::max(itemWidth, TextWidth(cr, board.GetCategoryItem(v, i).ToReadableString(), kLabelFont, false));
  const double titleBand = kLabelFont + 8;
  const double rowLabels = titleBand + itemWidth + 6;
  // Column labels: the item names along the column, the category title above them.
  double labelLength = 0;
  for (int c = 1; c < C; ++c)
    for (int i = 0; i < n; ++i)
      labelLength =
          std::max(labelLength, LabelLength(cr, board.GetCategoryItem(c, i).ToReadableString(), kLabelFont, vertical));
  const double colLabels = titleBand + labelLength + 6;
  g.cell = std::min(kMaxCell, (kPageWidth - 2 * kMargin - rowLabels) / (g.blocks * n));
  const double gridWidth = g.blocks * n * g.cell;
  g.left = kMargin + rowLabels + (kPageWidth - 2 * kMargin - rowLabels - gridWidth) / 2;
  g.top = top + colLabels;
  const double block = n * g.cell;

  for (int j = 0; j < g.blocks; ++j) {
    const int cat = C - 1 - j;
    const double x0 = g.left + j * block;
    DrawText(cr, board.GetCategory(cat).ToReadableString(), x0, top, kLabelFont, true, block, PANGO_ALIGN_CENTER);
    for (int i = 0; i < n; ++i)
      DrawColumnLabel(cr, board.GetCategoryItem(cat, i).ToReadableString(), x0 + (i + 0.5) * g.cell, g.top - 3,
                      kLabelFont, vertical);
  }
  for (int v = 0; v < g.blocks; ++v) {
    const double y0 = g.top + v * block;
    // The category title runs along the side of its block, centred on it.
    const std::string title = board.GetCategory(v).ToReadableString();
    const double length = LabelLength(cr, title, kLabelFont, vertical);
    DrawColumnLabel(cr, title, g.left - rowLabels + titleBand / 2, y0 + (block + length) / 2, kLabelFont, vertical,
                    true);
    for (int i = 0; i < n; ++i) {
      const std::string name = board.GetCategoryItem(v, i).ToReadableString();
      const double w = TextWidth(cr, name, kLabelFont, false);
      DrawText(cr, name, g.left - 4 - w, y0 + i * g.cell + (g.cell - kLabelFont * 1.25) / 2, kLabelFont, false);
    }
  }
  // Thin cell lines, then heavier sub-grid borders.
  for (int v = 0; v < g.blocks; ++v) {
    for (int j = 0; j + v < g.blocks; ++j) {
      const double x0 = g.left + j * block, y0 = g.top + v * block;
      cairo_set_line_width(cr, 0.5);
      for (int k = 1; k < n; ++k) {
        cairo_move_to(cr, x0 + k * g.cell, y0);
        cairo_line_to(cr, x0 + k * g.cell, y0 + block);
        cairo_move_to(cr, x0, y0 + k * g.cell);
        cairo_line_to(cr, x0 + block, y0 + k * g.cell);
      }
      cairo_stroke(cr);
      cairo_set_line_width(cr, 1.5);
      cairo_rectangle(cr, x0, y0, block, block);
      cairo_stroke(cr);
    }
  }
  return g;
}

// Lays the clues out in two columns from top, from clue first up to the page's end (or
// to clue stop); returns the first clue left over. With draw false it only measures.
int FlowClues(cairo_t* cr, const LogicGrid& board, int first, double top, bool draw, int stop = -1) {
  const double gap = 18;
  const double columnWidth = (kPageWidth - 2 * kMargin - gap) / 2;
  const double numberWidth = TextWidth(cr, std::to_string(board.CountClue()) + ".", kClueFont, true) + 4;
  double y = top;
  int column = 0;
  int i = first;
  while (i < board.CountClue() && i != stop) {
    const std::string sentence = board.GetClue(i).ToReadableString();
    Layout probe = MakeLayout(cr, sentence, kClueFont, false);
    pango_layout_set_width(probe.get(), static_cast<int>((columnWidth - numberWidth) * PANGO_SCALE));
    pango_layout_set_wrap(probe.get(), PANGO_WRAP_WORD_CHAR);
    double w = 0, h = 0;
    SizeOf(probe.get(), w, h);
    if (y + h > kPageHeight - kMargin) {
      if (column == 1) break;
      column = 1;
      y = top;
      continue;
    }
    const double x = kMargin + column * (columnWidth + gap);
    if (draw) {
      // The number sits on the first line's baseline (the two may come from different fonts).
      const std::string number = std::to_string(i + 1) + ".";
      Layout numberLayout = MakeLayout(cr, number, kClueFont, true);
      const double shift =
          static_cast<double>(pango_layout_get_baseline(probe.get()) - pango_layout_get_baseline(numberLayout.get())) /
          PANGO_SCALE;
      DrawText(cr, number, x + numberWidth - 4 - TextWidth(cr, number, kClueFont, true), y + shift, kClueFont, true);
      DrawText(cr, sentence, x + numberWidth, y, kClueFont, false, columnWidth - numberWidth);
    }
    y += h + 3;
    ++i;
  }
  return i;
}

double DrawClueHeading(cairo_t* cr, double y) {
  return y + DrawText(cr, TextData::Text("PRINT_CLUES"), kMargin, y, 12, true) + 6;
}

void DrawSolution(cairo_t* cr, const LogicGrid& board) {
  double y = kMargin;
  y += DrawText(cr, TextData::Text("RESULT_ANSWER"), kMargin, y, 18, true) + 16;
  const int C = board.CountCategory();
  const int n = board.CountItem();
  double titleWidth = 0;
  for (int c = 0; c < C; ++c)
    titleWidth = std::max(titleWidth, TextWidth(cr, board.GetCategory(c).ToReadableString(), 10, true));
  titleWidth += 12;
  const double cellWidth = (kPageWidth - 2 * kMargin - titleWidth) / n;
  const double rowHeight = 22;
  for (int c = 0; c < C; ++c) {
    const double top = y + c * rowHeight;
    DrawText(cr, board.GetCategory(c).ToReadableString(), kMargin + 4, top + 5, 10, true);
    for (int i = 0; i < n; ++i)
      DrawText(cr, board.GetAnswerCategoryItem(c, i).ToReadableString(), kMargin + titleWidth + i * cellWidth, top + 5,
               10, false, cellWidth, PANGO_ALIGN_CENTER);
  }
  cairo_set_line_width(cr, 0.75);
  for (int c = 0; c <= C; ++c) {
    cairo_move_to(cr, kMargin, y + c * rowHeight);
    cairo_line_to(cr, kPageWidth - kMargin, y + c * rowHeight);
  }
  for (int i = 0; i <= n; ++i) {
    const double x = i == 0 ? kMargin : kMargin + titleWidth + (i - 1) * cellWidth;
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x, y + C * rowHeight);
  }
  cairo_move_to(cr, kPageWidth - kMargin, y);
  cairo_line_to(cr, kPageWidth - kMargin, y + C * rowHeight);
  cairo_stroke(cr);
}

}  // namespace

void PuzzlePrinter::Write(const LogicGrid& board, const Options& options, const std::string& path) {
  const std::vector<unsigned char> document = Render(board, options);
  const auto written = Orvek::Platform::WriteOutputFile(path, document);
  if (!written.ok()) throw Orvek::Utility::IOError("cannot write " + path + ": " + written.reason);
}

std::vector<unsigned char> PuzzlePrinter::Render(const LogicGrid& board, const Options& options) {
  // Count the pages first (the SVG's height depends on them) on a scratch surface.
  cairo_surface_t* scratch = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
  cairo_t* measure = cairo_create(scratch);
  std::vector<int> pageStarts;  // first clue of each page
  {
    const double top = DrawHeader(measure, board, options);
    const GridGeometry g = DrawGrid(measure, board, options.verticalLabels, top);
    int next = FlowClues(measure, board, 0, DrawClueHeading(measure, g.Bottom() + 18), false);
    pageStarts.push_back(0);
    while (next < board.CountClue()) {
      pageStarts.push_back(next);
      const int after = FlowClues(measure, board, next, DrawClueHeading(measure, kMargin), false);
      if (after == next) break;  // one clue taller than a page cannot happen with these sizes
      next = after;
    }
  }
  cairo_destroy(measure);
  cairo_surface_destroy(scratch);

  const int pages = static_cast<int>(pageStarts.size()) + (options.solution ? 1 : 0);
  PageWriter writer(options, pages);
  cairo_t* cr = writer.Context();
  writer.BeginPage(0);
  const double top = DrawHeader(cr, board, options);
  const GridGeometry g = DrawGrid(cr, board, options.verticalLabels, top);
  FlowClues(cr, board, 0, DrawClueHeading(cr, g.Bottom() + 18), true, pageStarts.size() > 1 ? pageStarts[1] : -1);
  writer.EndPage();
  for (std::size_t k = 1; k < pageStarts.size(); ++k) {
    writer.BeginPage(static_cast<int>(k));
    FlowClues(cr, board, pageStarts[k], DrawClueHeading(cr, kMargin), true,
              k + 1 < pageStarts.size() ? pageStarts[k + 1] : -1);
    writer.EndPage();
  }
  if (options.solution) {
    writer.BeginPage(pages - 1);
    DrawSolution(cr, board);
    writer.EndPage();
  }
  return writer.Finish();
}

}  // namespace LogicPuzzle
