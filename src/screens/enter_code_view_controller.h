#pragma once
// "Enter a code": a keypad of the symbols a puzzle code can hold (no text field is
// needed, so it works alike with a mouse, a finger or the keys), the code as typed, and
// one line that says why a code is refused. On a keyboard the symbols can be typed as
// well (a key the keypad has presses it), Backspace or Delete erases, and Ctrl+V adds
// the clipboard's symbols (a copied code with its dash); Ctrl+V over the board opens the
// dialog with them. A good code replaces the game by exactly the
// puzzle it names.
//
// Ownership: owned by its scene object; the labels are borrowed from its own tree.
// Main thread only.
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/ui_graphics.h"
#include "framework/tween_view_controller.h"

namespace LogicPuzzle {

class EnterCodeViewController : public Orvek::TweenViewController {
 public:
  Orvek::Platform::Ref<Orvek::Platform::TextLabel> codeText;
  Orvek::Platform::Ref<Orvek::Platform::TextLabel> errorText;

  // Adds one symbol (a key's argument); the dash after the level comes by itself.
  void OnKey(std::string symbol);
  void OnErase();
  // Plays the code's puzzle, or shows why the code is refused.
  void OnPlay();
  // Adds what of the text goes into the code (Symbols).
  void Paste(const std::string& text);
  // What of a text (a paste) goes into the code: a whole code in it ("2-ABCD2345",
  // full-width forms too), else its keypad symbols in order, upper case; at most limit.
  static std::string Symbols(std::string_view text, std::size_t limit);
  // With the argument "paste" (a text), opens with its symbols typed in.
  void NotificationStackEntry() override;
  BackResult OnBack() override;

  const std::string& Typed() const noexcept { return typed_; }

  void VisitFields(Orvek::Platform::FieldVisitor& v) override;

 protected:
  void OnFrame() override;

 private:
  void Show(const std::string& error);
  // The keypad key of a typed symbol (upper case); null when the keypad has none.
  Orvek::Platform::GameObject* KeyFor(char symbol) const;
  std::string typed_;  // without the dash
};

}  // namespace LogicPuzzle
