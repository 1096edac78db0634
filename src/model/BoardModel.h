#pragma once
// The board without its view: the values on the places, the next-cell row, the range the row is
// drawn from, and the rules as functions of them (the way, the move, the merge chain with its
// coins and score, the spawning, the hammer, the second chance, the undo snapshot, the saved
// cells). The presenter (GameController and the cells) plays what these return; nothing here
// knows of a view object, a clock or a sound.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "model/Grid.h"
#include "model/HexGrid.h"

namespace hexmire {

// Whether `size` equal cells that touch merge, when `groupSize` is the fewest that do.
inline bool GroupMerges(std::int32_t size, std::int32_t groupSize) {
    return size >= groupSize;
}

// The settings of the rules (the scene data may give others).
struct BoardRules {
    std::vector<std::int32_t> values;  // the values a cell can take, smallest first
    std::vector<float> weights;        // the spawn weight of each value
    std::int32_t groupSize = 4;        // the fewest equal cells that touch and merge
    std::int32_t maxValue = 7;         // a group of this value explodes instead of rising

    bool Merges(std::int32_t size) const { return GroupMerges(size, groupSize); }
    // The coins a group pays as it is found: one, and one more for each cell past the fewest.
    std::int32_t CoinsFor(std::int32_t size) const { return size - groupSize + 1; }
};

// A group of equal cells big enough to merge, as found.
struct MergeGroup {
    std::vector<Coords> places;  // where it gathers first, then the others in search order
    std::int32_t value = 0;
    std::int32_t coins = 0;  // paid as the group is found
    Coords At() const { return places.front(); }
};

// One step of a merge chain, as its end left the board.
struct MergeStep {
    MergeGroup group;
    std::int32_t newValue = 0;  // the value the gathering place rose to; 0 when it exploded
    std::int32_t score = 0;     // added as the step ends
    bool combo = false;         // it follows another step of the same chain
    std::vector<Coords>
        exploded;  // at the highest value: the gathering place, then its neighbours with a tile
};

// A cell placed by a spawning, and the merge chain it started.
struct SpawnedCell {
    Coords at;
    std::int32_t value = 0;
    std::vector<MergeStep> merges;
};

// A move as a whole: the way, the merge chain at the arrival place, or (when nothing merged)
// the spawning that followed and the row drawn after it.
struct MoveOutcome {
    bool accepted = false;  // a cell at the start, a free tile at the target
    Coords from, to;
    std::vector<Coords> way;  // the first step to the target; empty when blocked
    std::vector<MergeStep> merges;
    std::vector<SpawnedCell> spawned;
    bool full = false;  // the spawning filled the board
    std::vector<std::int32_t> nextRow;
    bool Blocked() const { return accepted && way.empty(); }
};

// The board's values and the next row, as the undo puts them back (0: no cell).
struct BoardSnapshot {
    Grid<std::int32_t> values;
    std::vector<std::int32_t> next;
};

struct PlacedValue {
    std::int32_t i = 0, j = 0, value = 0;
    friend bool operator==(const PlacedValue&, const PlacedValue&) = default;
};

class BoardModel {
  public:
    BoardRules rules;
    Grid<std::uint8_t> tiles;           // 1: a tile on the place
    Grid<std::int32_t> values;          // 0: no cell
    std::deque<std::int32_t> next;      // the next-cell row, first to spawn first
    std::vector<std::int32_t> toSpawn;  // taken from the row by the running spawning, not yet placed
    std::int32_t spawnCount = 0;        // cells a spawning places (and the row holds)
    std::int32_t fieldCells = 0;        // places with a tile
    std::int32_t cellsOnField = 0;
    // How many of rules.values the row is drawn from (the player data keeps the same number),
    // and those values with their weights.
    std::int32_t range = 0;
    std::vector<std::int32_t> drawValues;
    std::vector<float> drawWeights;

    // --- the field
    // Tiles where the layout is not 0; no cells. The cell count is left as it was.
    void Lay(const Grid<std::int32_t>& layout);
    std::int32_t Width() const { return tiles.Width(); }
    std::int32_t Height() const { return tiles.Height(); }
    bool HasTile(std::int32_t i, std::int32_t j) const { return tiles.InRange(i, j) && tiles(i, j) != 0; }
    std::int32_t ValueAt(std::int32_t i, std::int32_t j) const {
        return values.InRange(i, j) ? values(i, j) : 0;
    }
    bool Free(std::int32_t i, std::int32_t j) const { return HasTile(i, j) && values(i, j) == 0; }
    bool Full() const { return cellsOnField >= fieldCells; }
    HexGrid::Near Neighbours(Coords c) const { return HexGrid::Neighbours(c.i, c.j, Width(), Height()); }

    // --- the range and the values
    void SetRange(std::int32_t count);
    // Every value set on a cell (on the board or in the row) widens the range by one step when
    // it lies above the range's top: true when it did.
    bool Widen(std::int32_t value);
    void SetValue(Coords at, std::int32_t value);
    void SetNext(const std::vector<std::int32_t>& row);

    // --- the way and the move
    std::vector<Coords> FindWay(Coords from, Coords to) const;
    // Moves the cell when the way is free; the outcome's merges, spawned and row stay empty.
    MoveOutcome Move(Coords from, Coords to);
    // The move, its merge chain, and when nothing merged the spawning and the next row: what a
    // move does once every animation of it has played.
    MoveOutcome PlayMove(Coords from, Coords to);

    // --- merging: one chain, step by step (the presenter waits on the animation between the
    // two halves of a step) or whole.
    // The group of equal cells around a cell, the cell first (empty for no cell).
    std::vector<Coords> GroupAt(Coords at) const;
    // The group at `at` when it merges: its cells leave the count now, its coins are due.
    std::optional<MergeGroup> StartMerge(Coords at);
    // The end of a step: the others go, the gathering place rises or, at the highest value,
    // explodes with its neighbours.
    MergeStep EndMerge(const MergeGroup& group);
    // The chain from the cell at `at` to its end.
    std::vector<MergeStep> MergeChain(Coords at);
    // A started step and the rest of its chain.
    std::vector<MergeStep> FinishChain(const MergeGroup& started);

    // --- clearing
    // The cells on `places` go (a tile without a cell stays as it was); the places as given.
    void ClearPlaces(const std::vector<Coords>& places);
    // The place and its neighbours with a tile, cleared.
    std::vector<Coords> Explode(Coords centre);

    // --- spawning
    std::vector<std::int32_t> DrawRow() const;
    // The row moves into the cells to place.
    void TakeRow();
    // Places drawn until one is free (the board must have one).
    Coords DrawSpawnPlace() const;
    // The first cell to place goes to `at`.
    std::int32_t PlaceNext(Coords at);
    // The whole spawning at once (the row taken, each cell placed and its chain played, the
    // board full or the next row drawn), as the presenter plays it.
    void Spawn(MoveOutcome& outcome);

    // --- the bonuses
    // The hammer: up to `count` cells drawn and cleared, never the last one, the smallest
    // first when every cell lies above the threshold. The places cleared, in order.
    std::vector<Coords> Hammer(std::int32_t count);
    // The second chance's places: a cell away from the edges with tiles on all six sides drawn
    // among all such, or the cell with the most tiles beside it; then its neighbours.
    std::vector<Coords> SecondChancePlaces() const;
    // Clears them and draws a new row; the cells a spawning had still to place are dropped.
    void SecondChance(const std::vector<Coords>& places);

    // --- undo, save and resume
    BoardSnapshot Snapshot() const;
    // The snapshot back: values set place by place (column, then row), then the row.
    void Restore(const BoardSnapshot& snapshot);
    void RestoreValues(const Grid<std::int32_t>& saved);
    std::vector<PlacedValue> Cells() const;
    // The next values a save writes: the first `spawnsLeft` cells still to place, the row,
    // then `after` (the row the running spawning will show).
    std::vector<std::int32_t> PendingNext(std::int32_t spawnsLeft,
                                          const std::vector<std::int32_t>& after) const;
    // A saved cell goes back when it lies on a free tile; otherwise a warning names the
    // saved game `key` (nothing for a place beyond the grid, as a smaller layout's save has).
    bool Resume(const std::string& key, const PlacedValue& saved);
};

}  // namespace hexmire
