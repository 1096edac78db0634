#pragma once
// The bot's choice of a move, on a plain copy of the board.
//
// The moves are every tappable cell to every tappable free place its way reaches, listed cell
// by cell (column, then row) and for each cell in the order the way search reaches the
// places. Of those, the ones that complete the biggest group qualify when that group merges,
// else all of them; one is drawn from the list of those that qualify.
//
// The list itself is never made: it has as many entries as cells times free places. Free
// places that touch form regions, and a cell reaches exactly the regions beside it; equal
// cells that touch form groups, labelled once. A move's group is the place it ends on plus
// the groups of its value beside that place, and only the moved cell's own group changes when
// it leaves, so each region keeps, per value, how many of its places would complete groups of
// each size, and each cell corrects that for the few places beside its own group. The one
// way search left is the chosen cell's, to find the drawn move in the list's order.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "model/BoardModel.h"
#include "model/HexGrid.h"

namespace hexmire {

// The board as the bot reads it before a move: one entry per place, at i * height + j.
struct BotBoard {
    std::int32_t width = 0, height = 0;
    std::int32_t groupSize = 4;                             // equal cells that merge
    std::array<std::int32_t, HexGrid::kMaxPlaces> value{};  // 0: no cell
    std::array<bool, HexGrid::kMaxPlaces> free{};           // a tile without a cell
    std::array<bool, HexGrid::kMaxPlaces> tappableTile{}, tappableCell{};
    std::size_t At(std::int32_t i, std::int32_t j) const { return static_cast<std::size_t>(i * height + j); }
};

struct BotMove {
    std::int32_t i = 0, j = 0;  // the cell
    std::int32_t k = 0, l = 0;  // the place it goes to
    std::int32_t group = 0;     // equal cells it would join there, itself included
};

class MoveChooser {
  public:
    // False when no cell has a move. Otherwise `draw(count)` is called once with the number
    // of moves that qualify and gives the index of the one taken, which `chosen` gets.
    bool Choose(const BotBoard& board, const std::function<std::int32_t(std::int32_t)>& draw,
                BotMove& chosen);

  private:
    static constexpr std::size_t kMax = HexGrid::kMaxPlaces;
    using Index = std::int16_t;  // a place, a region or a group; -1 for none

    struct Near {  // the groups of each value beside a free place: (value, 1 + their cells)
        std::int8_t count = 0;
        std::array<std::int32_t, 6> value{}, size{};
    };
    struct Run {  // `places` places of a region that would complete a group of `size`
        std::int32_t size = 0, places = 0;
    };
    struct SourceCell {  // a cell with a move
        Index place = 0;
        std::int32_t highest = 0, moves = 0, qualifying = 0;
    };
    struct Exception {  // a place beside the moved cell's own group
        Index place = 0;
        std::int32_t before = 0, after = 0;  // its group with that group whole, and without the cell
    };

    void Label(const BotBoard& b);
    // The regions a cell reaches and the places beside its group; false when it has no move.
    bool Source(const BotBoard& b, Index s);
    std::int32_t GroupAt(Index place, std::int32_t value) const;
    std::int32_t Highest() const;                   // of the cell Source() was last given
    std::int32_t CountOf(std::int32_t size) const;  // its moves that complete a group of `size`
    std::int32_t AllMoves() const;                  // all its moves

    std::int32_t height_ = 0, values_ = 0;
    // Regions of free places, and the tappable places each holds.
    std::array<Index, kMax> region_{};
    std::vector<std::int32_t> regionPlaces_;
    // Groups of equal cells: each one's cells lie together in `groupCells_`.
    std::array<Index, kMax> group_{}, groupCells_{};
    std::vector<std::int32_t> groupStart_, groupSize_;
    std::array<Near, kMax> near_{};
    // Per region and value (region * values_ + value): its runs, largest group first.
    std::vector<std::int32_t> runStart_, runCount_, runPlaces_;
    std::vector<Run> runs_;
    std::vector<std::int32_t> entryKey_;
    std::vector<Run> entries_;

    // The cell Source() was given: its value, regions and exceptions. The marks carry the
    // number of the call that set them, so that nothing is cleared from one cell to the next.
    Index source_ = 0;
    std::int32_t sourceValue_ = 0;
    std::array<Index, 6> sourceRegions_{};
    int sourceRegionCount_ = 0;
    std::vector<Exception> exceptions_;
    std::vector<SourceCell> sources_;
    std::uint32_t mark_ = 0;
    std::array<std::uint32_t, kMax> exceptionMark_{}, partMark_{};
    std::array<Index, kMax> exceptionAt_{}, part_{};
    std::vector<std::int32_t> partSize_;
    std::vector<Index> stack_;
};

}  // namespace hexmire
