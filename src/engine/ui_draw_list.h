#pragma once
// The draw list: everything the canvases show, in drawing order (later items on
// top), in window pixels: from the top-left corner, y downward, as backends draw.
// (Screen points elsewhere in the widget system count y upward; see ui_element.h.)
// A backend renders it without knowing the widgets.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui_graphics.h"

namespace Orvek::Platform {

struct DrawTextLine {
  std::vector<StyledRun> runs;
  float x = 0;  // from the item's left edge, before its turn
  float y = 0;  // from the item's top edge down to the top of the line
  float width = 0;
  // A cell of vertical text: the text is centred in the box (x, y, width, height) and
  // turned by quarterTurns more than the item (3: a clockwise quarter turn). Height 0
  // for an ordinary line, whose text sits in the item's line height.
  float height = 0;
  int quarterTurns = 0;
};

struct DrawItem {
  enum class Kind { Image, Text };
  Kind kind = Kind::Image;
  const GameObject* object = nullptr;  // borrowed, valid for the frame it was built in
  // The element's rectangle before its turn, centred where the turned one is;
  // x, y is its top-left corner.
  Rect rect;
  // Counter-clockwise quarter turns about the rectangle's centre (0..3).
  int quarterTurns = 0;
  // The colour times the tint, alpha times every widget group above.
  Rgba color{1, 1, 1, 1};
  std::string sprite;      // resource path; "" for a plain rectangle
  float cornerRadius = 0;  // screen pixels
  // Text items.
  std::string text;
  float fontSize = 0;    // screen pixels
  float lineHeight = 0;  // screen pixels
  TextAlignment alignment = TextAlignment::UpperLeft;
  std::vector<DrawTextLine> lines;  // laid out at the element's width
  // Clipping by the viewports above (x, y its top-left corner).
  bool clipped = false;
  Rect clip;
};

// Lays out what changed, then lists every root canvas of the scene (by sort order).
// Widgets wholly outside the viewport that clips them are left out.
std::vector<DrawItem> BuildDrawList(const Scene& scene);

// For a wake that changed label texts alone (Wake::WithinRefreshing), with no step since
// items was built: the items of the labels whose text now differs are laid out again in
// place, the rest kept, without a layout pass over the scene. False (items then partly
// refreshed) when that cannot stand for BuildDrawList: a changed label has no text, shares
// its size with a fit group, or a layout group or size fitter sizes it by its text. Only
// labels already in the list are seen.
bool RefreshTexts(std::vector<DrawItem>& items);

// A cheap fingerprint of what a frame shows, so a backend need not redraw a frame
// equal to the last one.
std::uint64_t DrawListFingerprint(const std::vector<DrawItem>& items);

// The same for one item: every field a backend reads (the object it came from aside),
// so two items of equal fingerprints draw the same pixels.
std::uint64_t DrawItemFingerprint(const DrawItem& item);

}  // namespace Orvek::Platform
