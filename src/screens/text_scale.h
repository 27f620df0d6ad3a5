#pragma once
// The player's text size: three steps, kept in the stored setting "TextSize" (0 normal,
// 1 large, 2 largest) like the theme. The screens read Factor() when they arrange
// themselves: the game screen grows its item labels, titles and clue lines by it (and
// gives them room), a dialog grows its panel by it as far as its window allows
// (TextScaler). A change bumps Generation(), which those screens watch each frame, so
// it shows at once.
//
// Ownership: the setting is the process's; main thread only.
#include <cstdint>

namespace LogicPuzzle::TextScale {

constexpr const char* kTextSizeOption = "TextSize";
constexpr int kSteps = 3;

// The stored step, 0..kSteps-1 (anything else stored reads as 0).
int Step();
// Stores the step (clamped) and bumps the generation when it changed.
void SetStep(int step);
// The next step after the current one, round to the first.
void NextStep();
// How much larger text is drawn at a step: 1, 1.25 and 1.5.
float FactorAt(int step) noexcept;
float Factor();
// The text id naming a step ("TEXTSIZE_NORMAL", ...).
const char* StepNameId(int step) noexcept;
// Changes whenever the step changes (also through a reload of the settings).
std::uint64_t Generation();

}  // namespace LogicPuzzle::TextScale
