#pragma once
// The hint card over the game, in one of two forms, chosen by its arguments:
// - declinable ("close" holds an action; the game without ads): it opens naming what
//   the hint rests on ("clue"), with buttons that show the cell ("show") and make the
//   move ("act"). Any other way of closing (the back key, ×, the "back" the game sends
//   for a board tap) runs "close" and makes no move, so a player can peek and decline.
// - otherwise ("hint" alone): the hint's sentence at once, and however the card closes
//   it runs "act": the hint was paid for from the allowance, so it is always applied.
// "note" is the line under the text (what the keys, the mouse or a finger do here),
// "shownNote" its wording once the cell shows.
// In a wide window the card keeps to the game's right-hand column, clear of the board.
// In an upright one it rests on the buttons over the clue list, and never reaches the
// board nor the clue line it names (the list puts that line at its top): where the
// room is short it gives up its roomy padding and tall buttons (a finger's size stays),
// then its note, then some of its text's size. Its words follow the player's text size
// (text_scale.h): in full where there is room, stepped down towards the normal size
// before any of that in an upright window.
//
// Ownership: owned by its scene object; the labels and buttons are borrowed from its
// own tree; the actions are shared with the game screen that made them; the game's
// layout is looked at through a weak reference, found in the scene. Main thread.
#include <string>

#include "engine/scene.h"
#include "engine/ui_graphics.h"
#include "framework/tween_view_controller.h"
#include "screens/in_game_layout.h"

namespace LogicPuzzle {

class HintViewController : public Orvek::TweenViewController {
 public:
  Orvek::Platform::Ref<Orvek::Platform::TextLabel> hintText;
  Orvek::Platform::Ref<Orvek::Platform::TextLabel> noteText;
  // The row of the declinable card's buttons, and its show-the-cell button.
  Orvek::Platform::Ref<Orvek::Platform::GameObject> actions;
  Orvek::Platform::Ref<Orvek::Platform::GameObject> showButton;
  // The card itself, narrowed to the game's right-hand column where that is narrower.
  Orvek::Platform::Ref<Orvek::Platform::RectTransform> panel;

  bool Declinable() const;
  bool CellShown() const noexcept { return cellShown_; }

  // The show button: asks the game to show the cell ("show"), which calls Reveal.
  void OnShowCell();
  // The apply button, and Enter in the game: closes, then runs "act", then clicks.
  void OnApply();
  // The hint's whole sentence in place of the clue's, the show button gone and the
  // note reworded (empty: "shownNote").
  void Reveal(const std::string& note = {});

  // Closes, then runs "close" (declinable) or "act", then plays the click.
  BackResult OnBack() override;

  // The clue line the card names, which it keeps clear of in an upright window.
  void KeepClearOf(Orvek::Platform::RectTransform* line);
  // How much the card has given up for room: 0 none, up to kMostCompact.
  int Compactness() const noexcept { return compact_; }
  static constexpr int kMostCompact = 3;

  void VisitFields(Orvek::Platform::FieldVisitor& v) override;

 protected:
  void OnShow() override;
  void OnFrame() override;

 private:
  std::string Arg(const char* key) const;
  // Runs the argument's action, when it holds one.
  void Run(const char* key) const;

  // Keeps the card within the game's right-hand column (the window may be resized).
  void FitBesideBoard();
  // Upright windows: the least compact form that keeps the card off the board and the
  // named line. Worked out again when the room or the card's words change.
  void FitUpright();
  void ApplyCompactness(int level);
  // The words at the template's size times factor (the compact forms act on top).
  void ApplyTextFactor(float factor);

  Orvek::Platform::Ref<InGameLayout> gameLayout_;
  Orvek::Platform::Ref<Orvek::Platform::RectTransform> keepClear_;
  float panelWidth_ = 0;  // the template's
  // The template's measures the compact forms change, taken on the first fit, and the
  // text's size while the most compact form has it smaller (0 otherwise).
  struct Roomy {
    bool taken = false;
    Orvek::Platform::Padding padding;
    float actionsHeight = 0;
    float textSize = 0;
  } roomy_;
  int compact_ = 0;
  // The template's sizes of the words (0: not taken yet) and the factor they now have.
  float hintSize_ = 0, noteSize_ = 0;
  float textFactor_ = 1;
  // What the last upright fit was worked out for: room (layout units), width, words.
  std::string fittedFor_;
  bool cellShown_ = false;
  bool closing_ = false;
};

}  // namespace LogicPuzzle
