#pragma once
// JsonSlab: memory the reader takes in large runs for the containers of one document,
// so that making and freeing a tree of many small containers is not one heap call each.
//
// Ownership: every container placed in a slab holds it, and so does the reader while it
// fills it; the slab frees itself when the last of them lets go. A container kept after
// the rest of its document is gone keeps its whole slab.
#include <atomic>
#include <cstddef>
#include <limits>

namespace Orvek::Utility {

// Aligned as the pieces behind it, on 32-bit targets too.
class alignas(8) JsonSlab {
 public:
  // Every slab's room. A thread keeps the slabs freed on it for reuse (up to kKeptBytes),
  // so that reading one large document after another neither returns the memory to the
  // system nor faults it in again each time.
  static constexpr std::size_t kCapacity = 64 << 10;
  static constexpr std::size_t kKeptBytes = 4 << 20;

  // A slab, held by the caller, who fills it.
  static JsonSlab* New();

  JsonSlab(const JsonSlab&) = delete;
  JsonSlab& operator=(const JsonSlab&) = delete;

  // bytes (aligned for any container) from the rest of the slab, or nullptr when it
  // has not that much room left. Each piece taken holds the slab.
  void* Take(std::size_t bytes) noexcept {
    bytes = (bytes + kAlign - 1) & ~(kAlign - 1);
    if (kCapacity - used_ < bytes) return nullptr;
    void* piece = reinterpret_cast<char*>(this + 1) + used_;
    used_ += bytes;
    ++taken_;
    return piece;
  }

  // The filler lets go; the slab is freed now if no piece still holds it.
  void EndFilling() noexcept;
  // pieces pieces of slab let go at once.
  static void Release(JsonSlab* slab, std::size_t pieces) noexcept;

 private:
  static constexpr std::size_t kAlign = 8;
  // While the slab is filled its count carries this bias in place of the pieces taken,
  // so that taking a piece needs no atomic operation (pieces take kAlign bytes or more,
  // so their count stays far below it on 32-bit targets too).
  static constexpr std::size_t kFillerBias = std::size_t(1) << (std::numeric_limits<std::size_t>::digits - 2);

  JsonSlab() noexcept : live_(kFillerBias) {}
  static void Free(JsonSlab* slab) noexcept;

  std::atomic<std::size_t> live_;
  std::size_t used_ = 0;
  std::size_t taken_ = 0;
  JsonSlab* nextKept_ = nullptr;  // in the thread's list of slabs kept for reuse
};

}  // namespace Orvek::Utility
