#include "screens/text_scale.h"

#include <algorithm>

#include "platform/settings.h"

namespace LogicPuzzle::TextScale {

namespace Settings = Orvek::Platform::Settings;

namespace {
struct State {
  std::uint64_t generation = 1;
  int lastStep = -1;  // the step the generation was last counted for
};
State& Shared() {
  static State s;
  return s;
}
}  // namespace

int Step() {
  const int stored = Settings::GetInt(kTextSizeOption, 0);
  return stored >= 0 && stored < kSteps ? stored : 0;
}

void SetStep(int step) {
  step = std::clamp(step, 0, kSteps - 1);
  if (step == Step() && Settings::HasKey(kTextSizeOption)) return;
  Settings::SetInt(kTextSizeOption, step);
  ++Shared().generation;
  Shared().lastStep = step;
}

void NextStep() { SetStep((Step() + 1) % kSteps); }

float FactorAt(int step) noexcept {
  static constexpr float kFactors[kSteps] = {1.0f, 1.25f, 1.5f};
  return kFactors[std::clamp(step, 0, kSteps - 1)];
}

float Factor() { return FactorAt(Step()); }

const char* StepNameId(int step) noexcept {
  static constexpr const char* kNames[kSteps] = {"TEXTSIZE_NORMAL", "TEXTSIZE_LARGE", "TEXTSIZE_LARGEST"};
  return kNames[std::clamp(step, 0, kSteps - 1)];
}

std::uint64_t Generation() {
  // A step that changed under us (settings read again from another file, as a new
  // start does in tests) counts as a change too.
  State& s = Shared();
  if (const int step = Step(); step != s.lastStep) {
    if (s.lastStep != -1) ++s.generation;
    s.lastStep = step;
  }
  return s.generation;
}

}  // namespace LogicPuzzle::TextScale
