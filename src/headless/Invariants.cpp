/*
 * Compares the live board with the other records kept of it and returns one sentence for each
 * disagreement found, so an empty list means none. A first walk over the grid gathers the cells
 * standing there and counts cells and tiles. The model, the merge rule, the kept counters, the
 * waiting cells and the two pools are then held against that. The set of cells in use is carried
 * from the grid walk to the queue and pool checks, so those have to come after it. The board
 * itself is only read.
 */
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "board/ButtonController.h"
#include "board/GameController.h"
#include "board/HexagonController.h"
#include "engine/ViewObject.h"
#include "headless/BoardCommands.h"
#include "looks/cell/Pool.h"
#include "model/BoardModel.h"
#include "model/HexGrid.h"

namespace hexmire {

std::vector<std::string> CheckBoardInvariants() {
    std::vector<std::string> faults;
    GameController* gc = GameController::instance;
    Pool* pool = Pool::instance;
    // Without a board or a pool there is nothing to compare. The list is then as empty as for a
    // board in order, so a caller cannot tell the two cases apart.
    if (!gc || !pool) return faults;
    auto place = [](int i, int j) { return "(" + std::to_string(i) + ", " + std::to_string(j) + ")"; };

    // A cell object may be held in one place at a time. A failed insert into this set is how a
    // second place shows.
    std::set<const HexagonController*> inUse;
    int onGrid = 0;
    int tiles = 0;
    for (int i = 0; i < gc->cells.Width(); ++i) {
        for (int j = 0; j < gc->cells.Height(); ++j) {
            // Counted before the test for a cell, because a tile that is free counts as well.
            if (gc->backField.InRange(i, j) && gc->backField(i, j)) ++tiles;
            HexagonController* c = gc->cells(i, j);
            if (!c) continue;
            ++onGrid;
            if (!inUse.insert(c).second)
                faults.push_back("the cell at " + place(i, j) + " stands on two places");
            // A cell carries its own coordinates beside its slot in the grid, and both have to
            // change together when it moves.
            if (c->i != i || c->j != j)
                faults.push_back("the cell at " + place(i, j) + " believes it stands at " +
                                 place(c->i, c->j));
            if (!gc->backField(i, j))
                faults.push_back("the cell at " + place(i, j) + " stands where there is no tile");
            if (!c->Object()->ActiveSelf()) faults.push_back("the cell at " + place(i, j) + " is hidden");
        }
    }
    // The views show the model: a cell on each place the model has a value, showing it.
    const BoardModel& model = gc->model;
    for (int i = 0; i < model.Width(); ++i)
        for (int j = 0; j < model.Height(); ++j) {
            // A place outside the grid of views counts as showing no cell, so a value the model
            // holds there is reported and not read out of range.
            const HexagonController* c = gc->cells.InRange(i, j) ? gc->cells(i, j) : nullptr;
            const std::int32_t v = model.ValueAt(i, j);
            // Presence is compared first, values only where both sides have one: a model value of
            // 8 with no cell, or a cell over a 0, is reported here.
            if ((c != nullptr) != (v != 0))
                faults.push_back(
                    "the place " + place(i, j) +
                    (c ? " shows a cell the model does not hold" : " holds a value no cell shows"));
            else if (c && c->CellValue() != v)
                faults.push_back("the cell at " + place(i, j) + " shows " + std::to_string(c->CellValue()) +
                                 " but holds " + std::to_string(v));
        }
    // With both ends of both rows given, std::equal also fails when their lengths differ, so a
    // missing next cell is reported too.
    if (!std::equal(model.next.begin(), model.next.end(), gc->nextCells.begin(), gc->nextCells.end(),
                    [](std::int32_t v, const HexagonController* c) { return c->CellValue() == v; }))
        faults.push_back("the next row shows other values than the model's");
    // At rest every group of equal cells is smaller than a merge: a larger one was missed.
    if (model.Width() * model.Height() <= HexGrid::kMaxPlaces) {
        // The marks make a group count once: if five equal cells touch and four would merge, one
        // fault is given, at the first of the five by column and row.
        HexGrid::PlaceMarks grouped(model.Width(), model.Height());
        for (int i = 0; i < model.Width(); ++i)
            for (int j = 0; j < model.Height(); ++j) {
                const std::int32_t v = model.ValueAt(i, j);
                if (v == 0 || grouped.Test(Coords(i, j))) continue;
                const std::vector<Coords> group = model.GroupAt(Coords(i, j));
                for (const Coords& c : group) grouped.Set(c);
                if (model.rules.Merges(static_cast<std::int32_t>(group.size())))
                    faults.push_back(std::to_string(group.size()) + " cells of value " + std::to_string(v) +
                                     " touch at " + place(i, j) + " and did not merge");
            }
    }
    if (onGrid != gc->cellsOnField)
        faults.push_back("cellsOnField is " + std::to_string(gc->cellsOnField) + " but " +
                         std::to_string(onGrid) + " cells stand on the grid");
    // A board taken apart (going home, a restart) keeps its old fieldCells until the next field
    // is laid out and counts them anew: only a laid-out board must agree with its tiles.
    if (tiles > 0 && tiles != gc->fieldCells)
        faults.push_back("fieldCells is " + std::to_string(gc->fieldCells) + " but the grid has " +
                         std::to_string(tiles) + " tiles");
    // Cells that are neither on the grid nor in the pool. They join inUse as they are counted, so
    // a cell in both queues is caught in the second loop.
    int waiting = 0;
    for (const HexagonController* c : gc->nextCells) {
        ++waiting;
        if (!inUse.insert(c).second) faults.push_back("a next cell is also on the board or queued twice");
    }
    for (const HexagonController* c : gc->cellsToSpawn) {
        ++waiting;
        if (!inUse.insert(c).second) faults.push_back("a cell waiting to spawn is also elsewhere");
    }
    std::set<const HexagonController*> pooled;
    for (const HexagonController* c : Pool::cells) {
        if (!pooled.insert(c).second) faults.push_back("a cell is in the pool twice");
        if (inUse.count(c)) faults.push_back("a cell is in the pool and in use at once");
    }
    const int total = Pool::poolCount();
    // With a pool count of 60, 20 cells on the board and 3 waiting, 37 must lie in the pool. A
    // smaller sum means a cell was lost on the way, a larger one that a cell is counted twice.
    if (static_cast<int>(pooled.size()) + onGrid + waiting != total)
        faults.push_back("pool " + std::to_string(pooled.size()) + " + board " + std::to_string(onGrid) +
                         " + next " + std::to_string(waiting) + " cells is not " + std::to_string(total));
    // Tiles have to add up to the same total as the cells. The set comes out smaller than the list
    // when a tile is listed twice.
    std::set<const ButtonController*> pooledTiles(Pool::field.begin(), Pool::field.end());
    if (pooledTiles.size() != Pool::field.size()) faults.push_back("a tile is in the pool twice");
    if (static_cast<int>(pooledTiles.size()) + tiles != total)
        faults.push_back("pool " + std::to_string(pooledTiles.size()) + " + board " + std::to_string(tiles) +
                         " tiles is not " + std::to_string(total));
    return faults;
}

}  // namespace hexmire
