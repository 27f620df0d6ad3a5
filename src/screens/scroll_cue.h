#pragma once
// What a scroll list shows of what it hides: a thumb on its right edge whenever the
// content is longer than the view (its length the share in view, its place the scroll
// position), a fade at each edge where more lies beyond, and an optional caption in the
// bottom-right corner (the clue count). The marks are drawn above the list.
//
// Ownership: a component on the scroll view's object; it creates and owns the mark
// objects under that object. Main thread only.
#include <string>

#include "engine/fields.h"
#include "engine/scene.h"
#include "engine/ui_graphics.h"

namespace LogicPuzzle {

class ScrollCue final : public Orvek::Platform::Component {
 public:
  // Shown in the bottom-right corner, in a strip the list leaves free below itself.
  void SetCaption(const std::string& text);
  // The caption's object (null before the first SetCaption), to colour with a theme.
  Orvek::Platform::GameObject* Caption() const { return caption_.Get(); }
  // Whether the thumb and fades show (the content overflows the view).
  bool Overflowing() const noexcept { return overflowing_; }
  bool FadeAbove() const noexcept { return fadeAbove_; }
  bool FadeBelow() const noexcept { return fadeBelow_; }

  // Caption text size and colour, thumb and fade depth, in layout units.
  float captionSize = 28;
  Orvek::Utility::Rgba captionColor{0.2f, 0.4f, 0.7f, 1};
  float thumbWidth = 8;
  float fadeDepth = 48;

  void VisitFields(Orvek::Platform::FieldVisitor& v) override;

 protected:
  void OnAfterFrame() override;

 private:
  Orvek::Platform::Ref<Orvek::Platform::GameObject> thumb_, above_, below_, caption_;
  bool overflowing_ = false, fadeAbove_ = false, fadeBelow_ = false;
  float thumbStart_ = -1, thumbEnd_ = -1;

  void Build();
  void ReserveCaptionStrip();
  Orvek::Platform::GameObject* MakeFade(const char* name, bool top);
};

}  // namespace LogicPuzzle
