#pragma once
// How the game's screens read to a screen reader (engine/accessibility.h), for the parts
// that say nothing in text: a dialog is named by its first text (the title) and holds
// the focus on the button its key ring is on, or on itself before the keys have moved
// the ring; an icon button is named by its tooltip.
//
// Ownership: the descriptions are components of the objects described. Main thread only.
#include <string>

#include "engine/scene.h"
#include "engine/ui_event_system.h"

namespace LogicPuzzle {

// Called each frame the dialog is the top of its stack; focused may be null.
void DescribeDialog(Orvek::Platform::GameObject& dialog, const Orvek::Platform::Button* focused);
// An icon button called name ("Undo (Ctrl+Z)").
void NameButton(Orvek::Platform::GameObject& button, std::string name);

}  // namespace LogicPuzzle
