#pragma once
// GridPos: one cell of the board, the crossing of the item at sorted position hidx of
// category index hcat with the item at sorted position vidx of category index vcat.
#include <cstddef>
#include <functional>

namespace LogicPuzzle {

struct GridPos {
  int hcat = 0;
  int vcat = 0;
  int hidx = 0;
  int vidx = 0;

  constexpr GridPos() noexcept = default;
  constexpr GridPos(int hcat_, int vcat_, int hidx_, int vidx_) noexcept
      : hcat(hcat_), vcat(vcat_), hidx(hidx_), vidx(vidx_) {}

  // Only regular positions are cells of the board.
  constexpr bool IsRegular() const noexcept { return vcat < hcat; }

  // Four decimal digits hcat, vcat, hidx, vidx; identifies the cell while every field
  // lies in 0 to 9.
  constexpr int GetHashCode() const noexcept { return hcat * 1000 + vcat * 100 + hidx * 10 + vidx; }
  // The inverse of GetHashCode (truncating division, so negative input gives negative
  // fields).
  static constexpr GridPos ToHashCode(int hash) noexcept {
    return GridPos((hash / 1000) % 10, (hash / 100) % 10, (hash / 10) % 10, hash % 10);
  }

  constexpr bool operator==(const GridPos& other) const noexcept = default;
};

}  // namespace LogicPuzzle

template <>
struct std::hash<LogicPuzzle::GridPos> {
  std::size_t operator()(const LogicPuzzle::GridPos& p) const noexcept {
    return static_cast<std::size_t>(p.GetHashCode());
  }
};
