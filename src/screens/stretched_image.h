#pragma once
// The pieces the screens lay over a widget in code: a child object covering its parent's
// rectangle (grown by `grow` layout units on every side; negative shrinks it), and the
// same with an image that takes no taps (a mark, a wash, a ring), and a wash drawn under a
// line of text that also reaches under the line's hanging number (its child "No").
//
// Ownership: the child belongs to the parent's tree. Main thread only.
#include "engine/scene.h"
#include "engine/ui_graphics.h"

namespace LogicPuzzle {

Orvek::Platform::GameObject* AddStretchedChild(Orvek::Platform::GameObject* parent, const char* name, float grow = 0);
Orvek::Platform::Image* AddStretchedImage(Orvek::Platform::GameObject* parent, const char* name, float grow = 0);
Orvek::Platform::Image* AddLineWash(Orvek::Platform::GameObject* line, const char* name);

}  // namespace LogicPuzzle
