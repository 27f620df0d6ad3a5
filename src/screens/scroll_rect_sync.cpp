/*
 * Copies the position of one scroll view to another, choosing the leader separately for each axis.
 * The choice compares both live positions with those stored after the previous sync. The first
 * frame aligns the own view to the other and stores that baseline; each later frame decides,
 * copies and stores again. While either view is missing, nothing is moved or stored.
 */
#include "screens/scroll_rect_sync.h"

#include <cmath>

namespace Orvek {

using Platform::ScrollView;
using Platform::Vec2;

namespace {

// Positions closer than this count as equal: both views keep theirs.
constexpr float kSameSpot = 0.0001f;

enum class Follower { None, Own, Other };

// On one axis: the view that moved less since the last record follows; a tie leaves
// the own view leading.
Follower Decide(float own, float other, float ownBefore, float otherBefore) {
  if (std::fabs(own - other) < kSameSpot) return Follower::None;
  // With both last at 0.5, own still at 0.5 and other now at 0.4, own moved 0 against 0.1, so own
  // follows and goes to 0.4.
  return std::fabs(own - ownBefore) < std::fabs(other - otherBefore) ? Follower::Own : Follower::Other;
}

}  // namespace

void ScrollRectSync::VisitFields(Platform::FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("syncScrollRect", syncScrollRect);
}

void ScrollRectSync::Record() {
  normalizedPosition = scrollRect->NormalizedPosition();
  syncNormalizedPosition = syncScrollRect->NormalizedPosition();
}

void ScrollRectSync::OnFirstFrame() {
  scrollRect = Platform::Ref<ScrollView>(GetComponent<ScrollView>());
  ScrollView* own = scrollRect.Get();
  ScrollView* other = syncScrollRect.Get();
  // No baseline is stored here. If the missing view is assigned later, the first sync measures
  // both from {0, 0}, and the one farther from zero leads.
  if (!own || !other) return;
  const Vec2 theirs = other->NormalizedPosition();
  if (own->Vertical() && own->VerticalNormalizedPosition() != theirs.y) own->SetVerticalNormalizedPosition(theirs.y);
  if (own->Horizontal() && own->HorizontalNormalizedPosition() != theirs.x)
    own->SetHorizontalNormalizedPosition(theirs.x);
  Record();
}

void ScrollRectSync::OnFrame() {
  ScrollView* own = scrollRect.Get();
  ScrollView* other = syncScrollRect.Get();
  if (!own || !other) return;

  if (own->Vertical()) {
    const float a = own->VerticalNormalizedPosition(), b = other->VerticalNormalizedPosition();
    switch (Decide(a, b, normalizedPosition.y, syncNormalizedPosition.y)) {
      case Follower::Own:
        own->SetVerticalNormalizedPosition(b);
        // A fling left running would carry the follower off again on the next frame and let it
        // compete for the lead.
        own->SetVelocity(Vec2{0, 0});
        break;
      case Follower::Other:
        other->SetVerticalNormalizedPosition(a);
        other->SetVelocity(Vec2{0, 0});
        break;
      case Follower::None: break;
    }
  }
  if (own->Horizontal()) {
    const float a = own->HorizontalNormalizedPosition(), b = other->HorizontalNormalizedPosition();
    switch (Decide(a, b, normalizedPosition.x, syncNormalizedPosition.x)) {
      case Follower::Own:
        own->SetHorizontalNormalizedPosition(b);
        own->SetVelocity(Vec2{0, 0});
        break;
      case Follower::Other:
        other->SetHorizontalNormalizedPosition(a);
        other->SetVelocity(Vec2{0, 0});
        break;
      case Follower::None: break;
    }
  }
  // Must come after the copies: the position given to the follower then counts as its resting
  // place. Recorded earlier, the copy itself would look like movement in the next frame.
  Record();
}

static const Platform::ComponentRegistrar<ScrollRectSync> kScrollRectSyncType("ScrollRectSync");

}  // namespace Orvek
