#include "base/json/json_slab.h"

#include <new>
#include <type_traits>

namespace Orvek::Utility {

static_assert(sizeof(JsonSlab) % 8 == 0);
static_assert(std::is_trivially_destructible_v<JsonSlab>);

namespace {

// Freed standard slabs this thread keeps. Plain data, so that it stays usable while
// other thread-local objects (a reader's stacks holding trees) are destroyed; the
// guard frees what is kept when the thread ends and closes the list.
struct Kept {
  JsonSlab* first = nullptr;
  std::size_t count = 0;
  bool closed = false;
};
thread_local Kept kept;

}  // namespace

// A slab's memory is one allocation: the slab, then its room.
JsonSlab* JsonSlab::New() {
  if (JsonSlab* slab = kept.first) {
    kept.first = slab->nextKept_;
    --kept.count;
    return new (slab) JsonSlab();
  }
  if (!kept.closed) {
    // The guard is made with the first slab, after whatever holds trees that was made
    // before, and so it is destroyed before those are.
    struct Guard {
      ~Guard() {
        kept.closed = true;
        while (JsonSlab* slab = kept.first) {
          kept.first = slab->nextKept_;
          ::operator delete(slab);
        }
        kept.count = 0;
      }
    };
    thread_local Guard guard;
    (void)guard;
  }
  return new (::operator new(sizeof(JsonSlab) + kCapacity)) JsonSlab();
}

void JsonSlab::Free(JsonSlab* slab) noexcept {
  if (!kept.closed && (kept.count + 1) * kCapacity <= kKeptBytes) {
    // Kept as it is (only the link matters now); New makes it anew.
    slab->nextKept_ = kept.first;
    kept.first = slab;
    ++kept.count;
    return;
  }
  slab->~JsonSlab();
  ::operator delete(slab);
}

void JsonSlab::EndFilling() noexcept {
  // The bias becomes the pieces taken; what they let go of meanwhile is already off.
  const std::size_t drop = kFillerBias - taken_;
  if (live_.fetch_sub(drop, std::memory_order_acq_rel) == drop) Free(this);
}

void JsonSlab::Release(JsonSlab* slab, std::size_t pieces) noexcept {
  if (slab->live_.fetch_sub(pieces, std::memory_order_acq_rel) == pieces) Free(slab);
}

}  // namespace Orvek::Utility
