// The board's rules on the model alone: no scene, no engine, no view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Random.h"
#include "model/BoardModel.h"

using namespace hexmire;

namespace {

// A cell written as column, row and value, to keep the case tables short.
struct At {
    std::int32_t i, j, value;
};

// An open w x h field with the shipped values and weights, and cells on it.
BoardModel Board(const std::vector<At>& cells, std::int32_t w = 6, std::int32_t h = 6) {
    BoardModel m;
    // Values 1 to 7 with equal weights. The tests below show groups merging from four cells up and
    // the value 7 exploding.
    m.rules = {{1, 2, 3, 4, 5, 6, 7}, {1, 1, 1, 1, 1, 1, 1}, 4, 7};
    m.Lay(Grid<std::int32_t>(w, h, 1));
    m.spawnCount = 3;
    // Draws start from the first two values. The cells resumed next may widen that, so a board
    // holding a 5 begins with a range of 3.
    m.SetRange(2);
    // EXPECT is used because ASSERT returns without a value, which does not compile in a function
    // that returns a board.
    for (const At& c : cells) EXPECT_TRUE(m.Resume("test", {c.i, c.j, c.value}));
    return m;
}

// Keeps the order given. Cells() lists the board by rising column, so expected cells have to be
// written in that order.
std::vector<PlacedValue> Placed(const std::vector<At>& cells) {
    std::vector<PlacedValue> out;
    for (const At& c : cells) out.push_back({c.i, c.j, c.value});
    return out;
}

class ModelTest : public ::testing::Test {
  protected:
    // Random is shared by the whole program. The fixed seed makes unforced draws repeatable, and
    // dropping forced numbers afterwards keeps leftovers from steering the next test.
    void SetUp() override { Random::Seed(3); }
    void TearDown() override { Random::ClearForced(); }
};

}  // namespace

// (2, 2) is the target; its neighbours are (3, 2), (1, 2), (2, 3), (2, 1), (3, 3), (3, 1). The cell
// at (0, 5) travels there.
TEST_F(ModelTest, AMoveAndItsMergeChain) {
    // What one merge should report: the value that merged, the cells in the group, coins, the
    // value left behind, score and whether it followed another merge.
    struct Step {
        std::int32_t value, size, coins, newValue, score;
        bool combo;
    };
    struct Case {
        const char* name;
        std::vector<At> cells;
        std::vector<Step> steps;
        std::vector<At> after;
    };
    // Coins come to the size less three, so four cells pay 1 and six pay 3, while the score is the
    // merged value whatever the size. In the combo case four 2s leave a 3 at (2, 2), which joins
    // (2, 1), (3, 1) and (3, 0) into four 3s and leaves a 4. The six-cell case keeps (3, 1) free,
    // as the moving cell needs one open neighbour to get in.
    const Case cases[] = {
        {"three equal cells stay", {{3, 2, 2}, {1, 2, 2}, {0, 5, 2}}, {}, {{1, 2, 2}, {2, 2, 2}, {3, 2, 2}}},
        {"four merge into the arriving place",
         {{3, 2, 2}, {1, 2, 2}, {2, 3, 2}, {0, 5, 2}},
         {{2, 4, 1, 3, 2, false}},
         {{2, 2, 3}}},
        {"six pay a coin for each cell past four, score once",
         {{3, 2, 1}, {1, 2, 1}, {2, 3, 1}, {2, 1, 1}, {3, 3, 1}, {0, 5, 1}},
         {{1, 6, 3, 2, 1, false}},
         {{2, 2, 2}}},
        {"a risen place that completes another group is a combo",
         {{3, 2, 2}, {1, 2, 2}, {2, 3, 2}, {2, 1, 3}, {3, 1, 3}, {3, 0, 3}, {0, 5, 2}},
         {{2, 4, 1, 3, 2, false}, {3, 4, 1, 4, 3, true}},
         {{2, 2, 4}}},
        {"the highest value explodes with every neighbour",
         {{3, 2, 7}, {1, 2, 7}, {2, 3, 7}, {2, 1, 1}, {3, 1, 5}, {5, 5, 3}, {0, 5, 7}},
         {{7, 4, 1, 0, 7, false}},
         {{5, 5, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardModel m = Board(c.cells);
        const MoveOutcome move = m.Move({0, 5}, {2, 2});
        // These have to hold before way.back() is read, since calling back() on an empty vector is
        // undefined.
        ASSERT_TRUE(move.accepted);
        ASSERT_FALSE(move.Blocked());
        EXPECT_EQ(move.way.back(), Coords(2, 2));
        // Move only carries the cell over. Merging is a separate call that starts at the arrival
        // place and goes on while the risen value completes another group.
        const std::vector<MergeStep> chain = m.MergeChain({2, 2});
        ASSERT_EQ(chain.size(), c.steps.size());
        for (std::size_t k = 0; k < chain.size(); ++k) {
            const Step& want = c.steps[k];
            EXPECT_EQ(chain[k].group.value, want.value) << "step " << k;
            EXPECT_EQ(chain[k].group.places.size(), static_cast<std::size_t>(want.size)) << "step " << k;
            // The result stays at the arrival place through the whole chain, so a combo grows from
            // the same spot.
            EXPECT_EQ(chain[k].group.At(), Coords(2, 2)) << "step " << k;
            EXPECT_EQ(chain[k].group.coins, want.coins) << "step " << k;
            EXPECT_EQ(chain[k].newValue, want.newValue) << "step " << k;
            EXPECT_EQ(chain[k].score, want.score) << "step " << k;
            EXPECT_EQ(chain[k].combo, want.combo) << "step " << k;
        }
        if (!chain.empty() && chain.back().newValue == 0) {
            // The place itself and its six neighbours, counted whether or not they hold a cell:
            // (3, 3) is empty in this case.
            EXPECT_EQ(chain.back().exploded.size(), 7u);
        }
        EXPECT_EQ(m.Cells(), Placed(c.after));
        // The count is a field of its own beside the grid, so it has to be checked against the
        // cells that are left.
        EXPECT_EQ(m.cellsOnField, static_cast<std::int32_t>(c.after.size()));
    }
}

TEST_F(ModelTest, AMoveNeedsACellAFreeTileAndAWay) {
    struct Case {
        const char* name;
        std::vector<std::string> layout;  // one line per column
        std::vector<At> cells;
        Coords from, to;
        // A blocked move is still accepted: the cell and the target are fine, but no way joins
        // them. A refused move is not reported as blocked.
        bool accepted, blocked;
    };
    // Row 0 is even, so (1, 1) touches (0, 0), and the corner is walled in by (1, 0), (0, 1) and
    // (1, 1). Without the cell at (0, 1) there is a way out, along column 0 and back through (2,
    // 1) to (2, 0).
    const Case cases[] = {
        {"no cell at the start", {"111", "111", "111"}, {{2, 2, 1}}, {0, 0}, {1, 1}, false, false},
        {"the target holds a cell",
         {"111", "111", "111"},
         {{0, 0, 1}, {1, 1, 2}},
         {0, 0},
         {1, 1},
         false,
         false},
        {"the target has no tile", {"111", "101", "111"}, {{0, 0, 1}}, {0, 0}, {1, 1}, false, false},
        {"walled in",
         {"111", "111", "111"},
         {{0, 0, 1}, {1, 0, 2}, {0, 1, 2}, {1, 1, 2}},
         {0, 0},
         {2, 2},
         true,
         true},
        {"round a wall",
         {"111", "111", "111"},
         {{0, 0, 1}, {1, 0, 2}, {1, 1, 2}},
         {0, 0},
         {2, 0},
         true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardModel m;
        m.rules = {{1, 2, 3}, {1, 1, 1}, 4, 3};
        // The strings are columns, so their number is the width and their length the height. They
        // need to be equally long.
        Grid<std::int32_t> layout(static_cast<std::int32_t>(c.layout.size()),
                                  static_cast<std::int32_t>(c.layout[0].size()), 0);
        for (std::size_t i = 0; i < c.layout.size(); ++i)
            for (std::size_t j = 0; j < c.layout[i].size(); ++j)
                layout(static_cast<std::int32_t>(i), static_cast<std::int32_t>(j)) = c.layout[i][j] - '0';
        m.Lay(layout);
        for (const At& a : c.cells) ASSERT_TRUE(m.Resume("test", {a.i, a.j, a.value}));
        const auto before = m.Cells();
        const MoveOutcome move = m.Move(c.from, c.to);
        EXPECT_EQ(move.accepted, c.accepted);
        EXPECT_EQ(move.Blocked(), c.blocked);
        if (c.accepted && !c.blocked) {
            // The moving cell holds a 1 in the cases that get here, so a 1 at the target means it
            // arrived.
            EXPECT_EQ(m.ValueAt(c.to.i, c.to.j), 1);
        } else {
            EXPECT_EQ(m.Cells(), before);  // a refused or blocked move changes nothing
        }
    }
}

TEST_F(ModelTest, TheGroupComesDepthFirstAndRowParityDecidesWhatTouches) {
    // A bent line of 1s: (2, 2) - (3, 2) - (3, 3) - (3, 4), and (1, 2) on the other side.
    const BoardModel bent = Board({{2, 2, 1}, {3, 2, 1}, {3, 3, 1}, {3, 4, 1}, {1, 2, 1}, {0, 0, 2}});
    // (3, 2) first and all it reaches, then (1, 2): (3, 3) is found from (3, 2), not from (2, 2).
    EXPECT_EQ(bent.GroupAt({2, 2}), (std::vector<Coords>{{2, 2}, {3, 2}, {3, 3}, {3, 4}, {1, 2}}));
    // On an even row (i + 1, j + 1) touches; on an odd row (i + 1, j + 1) does not.
    const BoardModel parity = Board({{2, 2, 1}, {3, 3, 1}, {2, 3, 2}, {3, 4, 2}});
    // (2, 2) is on an even row and touches (3, 3), which makes two. (2, 3) is on an odd row and
    // does not touch (3, 4), so it stands alone.
    EXPECT_EQ(parity.GroupAt({2, 2}).size(), 2u);
    EXPECT_EQ(parity.GroupAt({2, 3}).size(), 1u);
    // An empty place has no group. Otherwise the empty places around it would count as equal
    // cells.
    EXPECT_TRUE(parity.GroupAt({0, 0}).empty());
}

TEST_F(ModelTest, TheRangeWidensOneStepPerValueSetAboveItsTop) {
    BoardModel m = Board({{0, 0, 1}});
    struct Step {
        std::int32_t value, rangeAfter;
    };
    // 3 is the top's next value but not above values[2]; 6 raises by one step only; a value
    // beyond the list changes nothing; a small value never lowers it.
    for (Step s : {Step{3, 2}, Step{4, 3}, Step{6, 4}, Step{8, 4}, Step{1, 4}}) {
        // The range goes up by one when the value is above values[range] and still in the list.
        // From 2, a 3 is not above values[2] = 3, but a 4 is and gives 3. A 6 is then above
        // values[3] = 4 and gives 4.
        m.SetValue({0, 0}, s.value);
        EXPECT_EQ(m.range, s.rangeAfter) << "after " << s.value;
    }
    EXPECT_EQ(m.drawValues, (std::vector<std::int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(m.drawWeights.size(), 4u);
    // A range of -1 leaves the draw list at its four values.
    m.SetRange(-1);
    EXPECT_EQ(m.drawValues.size(), 4u);
    // The row's values widen it too.
    m.SetNext({6});
    // With the range at 4, the 6 is above values[4] = 5 and raises it to 5.
    EXPECT_EQ(m.range, 5);
}

TEST_F(ModelTest, ASpawningPlacesTheRowOnDrawnFreePlacesThenDrawsTheNextRow) {
    struct Case {
        const char* name;
        std::int32_t w, h;
        std::vector<At> cells;
        std::vector<int> places;  // the drawn columns and rows, in pairs
        std::vector<At> spawned;
        bool full;
    };
    // The row is 1, 2, 1. In the roomy case the pair (0, 0) costs a draw but no value, so the 1
    // still goes to (1, 1). In the filling case the 1 and the 2 take the last two places and the
    // final 1 is left over.
    const Case cases[] = {
        // (0, 0) is taken: that draw is passed over.
        {"roomy", 4, 4, {{0, 0, 5}}, {0, 0, 1, 1, 2, 2, 3, 3}, {{1, 1, 1}, {2, 2, 2}, {3, 3, 1}}, false},
        // The last free place fills the board: the rest of the row is never placed.
        {"filling", 2, 2, {{0, 0, 3}, {0, 1, 4}}, {1, 0, 1, 1}, {{1, 0, 1}, {1, 1, 2}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardModel m = Board(c.cells, c.w, c.h);
        m.next = {1, 2, 1};
        // Drops numbers an earlier case did not use up, which would shift the column and row pairs
        // of this one.
        Random::ClearForced();
        for (int p : c.places) Random::ForceNextInts({p});
        MoveOutcome out;
        m.Spawn(out);
        // The loop below indexes both lists by the same k, so a difference in length has to end
        // the test first.
        ASSERT_EQ(out.spawned.size(), c.spawned.size());
        for (std::size_t k = 0; k < c.spawned.size(); ++k) {
            EXPECT_EQ(out.spawned[k].at, Coords(c.spawned[k].i, c.spawned[k].j));
            EXPECT_EQ(out.spawned[k].value, c.spawned[k].value);
            EXPECT_TRUE(out.spawned[k].merges.empty());
        }
        EXPECT_EQ(out.full, c.full);
        EXPECT_EQ(m.Full(), c.full);
        // A new row either way, from the range (a resumed 5 widened it by one step, to 3).
        ASSERT_EQ(out.nextRow.size(), 3u);
        for (std::int32_t v : out.nextRow) EXPECT_TRUE(v >= 1 && v <= m.range) << v;
        // What did not fit stays in toSpawn: one value of three when the board fills, none
        // otherwise.
        EXPECT_EQ(m.toSpawn.size(), c.full ? 1u : 0u);
    }
}

TEST_F(ModelTest, APlacedCellThatCompletesAGroupMergesBeforeTheNextIsPlaced) {
    // (1, 1) is on an odd row and touches all three cells, so the 1 placed there makes a group of
    // four.
    BoardModel m = Board({{1, 0, 1}, {2, 1, 1}, {1, 2, 1}}, 4, 4);
    m.next = {1, 3, 3};
    // Three pairs: (1, 1), (1, 1) again, and (0, 0). The third value of the row has no forced pair
    // left and falls on a seeded free place.
    Random::ForceNextInts({1, 1, 1, 1, 0, 0});
    MoveOutcome out;
    m.Spawn(out);
    ASSERT_EQ(out.spawned.size(), 3u);
    ASSERT_EQ(out.spawned[0].merges.size(), 1u);
    EXPECT_EQ(out.spawned[0].merges[0].newValue, 2);
    // The second draw, (1, 1), is the risen cell's place: the draw after it decides.
    EXPECT_EQ(out.spawned[1].at, Coords(0, 0));
    EXPECT_EQ(m.ValueAt(1, 1), 2);
    // Three cells and the placed one merge into one, and the two 3s are added to it.
    EXPECT_EQ(m.cellsOnField, 3);
}

TEST_F(ModelTest, TheHammerClearsDrawnCellsButNeverTheLast) {
    struct Case {
        const char* name;
        std::vector<At> cells;
        std::int32_t count;
        std::vector<int> draws;
        std::vector<Coords> cleared;
    };
    // Draws are column and row pairs. In the first case (3, 3) is empty and passed over, so a
    // third pair is needed for the second cell. In the second case three are asked for but only
    // two exist, so it stops after one.
    const Case cases[] = {
        {"two of three", {{0, 0, 1}, {1, 1, 2}, {2, 2, 3}}, 2, {0, 0, 3, 3, 2, 2}, {{0, 0}, {2, 2}}},
        {"never the last", {{0, 0, 1}, {1, 1, 2}}, 3, {1, 1}, {{1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardModel m = Board(c.cells);
        Random::ClearForced();
        for (int d : c.draws) Random::ForceNextInts({d});
        // Cleared places are reported in the order they were drawn.
        EXPECT_EQ(m.Hammer(c.count), c.cleared);
        EXPECT_EQ(m.cellsOnField, static_cast<std::int32_t>(c.cells.size() - c.cleared.size()));
    }
}

// (2, 2) and (3, 2) touch, so clearing round either one removes both, and the result does not
// depend on which is drawn.
TEST_F(ModelTest, TheSecondChanceClearsAroundASurroundedCellAndDrawsANewRow) {
    BoardModel m = Board({{0, 0, 1}, {2, 2, 5}, {3, 2, 4}, {5, 5, 3}});
    m.next = {4, 4, 4};
    // A leftover from a full board, which the second chance has to drop along with the old row.
    m.toSpawn = {2};
    const std::vector<Coords> places = m.SecondChancePlaces();
    // Of the cells, only (2, 2) and (3, 2) lie away from the edges with six tiles around.
    ASSERT_EQ(places.size(), 7u);
    EXPECT_TRUE(places.front() == Coords(2, 2) || places.front() == Coords(3, 2));
    m.SecondChance(places);
    EXPECT_EQ(m.ValueAt(2, 2), 0);
    EXPECT_EQ(m.ValueAt(3, 2), 0);
    EXPECT_EQ(m.cellsOnField, 2);
    EXPECT_TRUE(m.toSpawn.empty());
    // The new row has as many values as spawnCount, which Board sets to 3.
    EXPECT_EQ(m.next.size(), 3u);
}

TEST_F(ModelTest, AnUndoPutsBackTheSnapshotAndTheCount) {
    BoardModel m = Board({{0, 0, 1}, {0, 2, 2}});
    m.next = {3, 4, 5};
    const BoardSnapshot before = m.Snapshot();
    ASSERT_TRUE(m.Move({0, 0}, {4, 4}).accepted);
    // The board, the count and the row are all changed by hand after the move, so that Restore has
    // to bring back every one of them.
    m.SetValue({1, 1}, 3);
    ++m.cellsOnField;
    m.next = {1};
    m.Restore(before);
    EXPECT_EQ(m.Cells(), (std::vector<PlacedValue>{{0, 0, 1}, {0, 2, 2}}));
    EXPECT_EQ(m.cellsOnField, 2);
    // Copied through iterators so that the comparison does not depend on which container `next`
    // is.
    EXPECT_EQ(std::vector<std::int32_t>(m.next.begin(), m.next.end()), (std::vector<std::int32_t>{3, 4, 5}));
}

TEST_F(ModelTest, ASaveWritesTheCellsStillToPlaceAheadOfTheRow) {
    BoardModel m = Board({});
    m.toSpawn = {7, 6, 5};
    m.next = {1};
    // The first two of toSpawn, then the current row, then the values passed in: 7, 6 | 1 | 2, 2.
    EXPECT_EQ(m.PendingNext(2, {2, 2}), (std::vector<std::int32_t>{7, 6, 1, 2, 2}));
    EXPECT_EQ(m.PendingNext(0, {}), (std::vector<std::int32_t>{1}));
    EXPECT_EQ(m.PendingNext(9, {}), (std::vector<std::int32_t>{7, 6, 5, 1}));  // never past them
}

TEST_F(ModelTest, AResumedCellGoesBackOnlyOnAFreeTile) {
    BoardModel m;
    m.rules = {{1, 2, 3}, {1, 1, 1}, 4, 3};
    Grid<std::int32_t> layout(3, 3, 1);
    // A hole in the middle, for the case of a cell saved on a place without a tile.
    layout(1, 1) = 0;
    m.Lay(layout);
    EXPECT_TRUE(m.Resume("k", {0, 0, 2}));
    EXPECT_FALSE(m.Resume("k", {0, 0, 3}));   // saved twice
    EXPECT_FALSE(m.Resume("k", {1, 1, 3}));   // no tile
    EXPECT_FALSE(m.Resume("k", {-1, 0, 3}));  // outside
    EXPECT_FALSE(m.Resume("k", {5, 5, 3}));   // beyond a smaller grid
    // The first cell keeps its 2, as the refused ones neither overwrite it nor add to the count.
    EXPECT_EQ(m.Cells(), (std::vector<PlacedValue>{{0, 0, 2}}));
    EXPECT_EQ(m.cellsOnField, 1);
    // Counts tiles, not cells: nine places less the hole.
    EXPECT_EQ(m.fieldCells, 8);
}

// A whole move: the chain at the arrival place, or when nothing merges the spawning that follows.
TEST_F(ModelTest, AWholeMoveSaysWhatHappened) {
    struct Case {
        const char* name;
        std::vector<At> cells;
        std::size_t merges, spawned;
    };
    // In the second case the board ends with at most three 2s and two 1s. No group of four can
    // form wherever the seeded draws land, so the expected counts hold.
    const Case cases[] = {
        {"a merge spawns nothing", {{3, 2, 2}, {1, 2, 2}, {2, 3, 2}, {0, 5, 2}}, 1, 0},
        {"no merge lets the row fall", {{3, 2, 2}, {0, 5, 2}}, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardModel m = Board(c.cells);
        m.next = {1, 2, 1};
        const MoveOutcome out = m.PlayMove({0, 5}, {2, 2});
        EXPECT_EQ(out.way.back(), Coords(2, 2));
        EXPECT_EQ(out.merges.size(), c.merges);
        EXPECT_EQ(out.spawned.size(), c.spawned);
        // After a merge the waiting row is not used up, so no new one is drawn and the outcome's
        // row stays empty.
        EXPECT_EQ(out.nextRow.size(), c.spawned == 0 ? 0u : 3u);
        std::int32_t onBoard = 0;
        // Recounts the cells from the grid, to compare with the counter that moves, merges and
        // spawns keep up to date.
        for (const PlacedValue& p : m.Cells()) onBoard += p.value != 0 ? 1 : 0;
        EXPECT_EQ(m.cellsOnField, onBoard);
    }
}
