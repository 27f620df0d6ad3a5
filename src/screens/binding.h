#pragma once
// Base of the components that copy a value from a source into a display element until
// the copy succeeds. A binding stays enabled (and retries every frame) until its first
// successful copy, then disables itself; SourceChanged re-arms it in the modes that
// follow their source.
#include "engine/fields.h"
#include "engine/scene.h"

namespace Orvek {

class Binding : public Platform::Component {
 public:
  enum class Mode : int { OneTime = 0, OneWay = 1, OneWayToSource = 2, TwoWay = 3 };

  // Prepares the next copy (called before the first one and on every re-arm).
  virtual void OnRebind() = 0;
  // Tries to copy the value; true when done.
  virtual bool OnBinding() = 0;

  // The source has a new value: OneWay and TwoWay copy it at the next frame; the
  // other modes ignore it.
  void SourceChanged();
  // Nothing flows back to the source yet.
  void TargetChanged() {}

  Mode GetMode() const noexcept { return mode; }
  void SetMode(Mode m) noexcept { mode = m; }

  void VisitFields(Platform::FieldVisitor& v) override;

  Mode mode = Mode::OneTime;

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  void TryCopy();
};

}  // namespace Orvek
