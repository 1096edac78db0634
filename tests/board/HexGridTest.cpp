// The grid rules on plain boards, without a scene: neighbours, ways and groups.
#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "base/Random.h"
#include "board/HexGrid.h"

using namespace hexmire;

namespace {

using Places = std::vector<std::pair<int, int>>;

// Pairs give the different list types one form that can be compared with the expected places.
template <class List>
Places AsPairs(const List& list) {
    Places out;
    for (const Coords& c : list) out.emplace_back(c.i, c.j);
    return out;
}

// A board written as its columns (string i is column i, character j row j): '.' no tile,
// 'o' a free tile, a digit a cell of that value on a tile.
struct Board {
    std::vector<std::string> columns;
    int Width() const { return static_cast<int>(columns.size()); }
    // The first column sets the height, so all columns of a board must be equally long.
    int Height() const { return columns.empty() ? 0 : static_cast<int>(columns[0].size()); }
    // No bounds check here: the searches must ask only about places inside the grid.
    char At(int i, int j) const { return columns[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]; }
    bool Free(int i, int j) const { return At(i, j) == 'o'; }
    int Value(int i, int j) const {
        const char c = At(i, j);
        // A free tile and a missing tile both count as 0; only Free tells them apart.
        return c >= '1' && c <= '9' ? c - '0' : 0;
    }
};

Board Open(int w, int h) {
    return Board{
        std::vector<std::string>(static_cast<std::size_t>(w), std::string(static_cast<std::size_t>(h), 'o'))};
}

// Also checks on each call that the returned flag and the list agree: a way is found exactly when
// the list is not empty.
Places Way(const Board& b, Coords from, Coords to) {
    HexGrid::PlaceList way;
    const bool found = HexGrid::FindWay(
        b.Width(), b.Height(), from, to, [&b](int i, int j) { return b.Free(i, j); }, way);
    EXPECT_EQ(found, !way.empty());
    return AsPairs(way);
}

// The search as the rules word it: the whole reachable board, a heap grid and a queue.
Places ReferenceWay(const Board& b, Coords start, Coords target) {
    const int w = b.Width(), h = b.Height();
    // For each place, whether it has been reached and from which place.
    std::vector<std::vector<std::pair<bool, Coords>>> parent(
        static_cast<std::size_t>(w), std::vector<std::pair<bool, Coords>>(static_cast<std::size_t>(h)));
    auto at = [&](Coords c) -> std::pair<bool, Coords>& {
        return parent[static_cast<std::size_t>(c.i)][static_cast<std::size_t>(c.j)];
    };
    std::deque<Coords> queue{start};
    while (!queue.empty()) {
        const Coords d = queue.front();
        queue.pop_front();
        // A place that is not free is recorded as reached, so it can be a target, but the search
        // does not go on from it. The start is exempt because it usually holds the cell that is to
        // move.
        if (!(d == start) && !b.Free(d.i, d.j)) continue;
        for (const Coords& n : HexGrid::Neighbours(d.i, d.j, w, h)) {
            // The first parent stays. With the queue this makes the way a shortest one, and the
            // neighbour order decides between equally short ones.
            if (at(n).first) continue;
            at(n) = {true, d};
            queue.push_back(n);
        }
    }
    if (!at(target).first) return {};
    Places way;
    // Walks the parents back from the target and inserts at the front, so the way runs forward,
    // leaves out the start and ends with the target. The start may have got a parent of its own,
    // but the walk stops before reading it.
    for (Coords cur = target; !(cur == start); cur = at(cur).second) way.insert(way.begin(), {cur.i, cur.j});
    return way;
}

// The marks belong to the caller, who decides whether searches share them.
Places Group(const Board& b, Coords from, int value, HexGrid::PlaceMarks& used) {
    HexGrid::PlaceList out;
    HexGrid::Group(
        b.Width(), b.Height(), from, value, [&b](int i, int j) { return b.Value(i, j); }, used, out);
    return AsPairs(out);
}

}  // namespace

// The order is i + 1, i - 1, j + 1, j - 1, then the two diagonals. Those lie at i + 1 for an even
// j, the higher row first, and at i - 1 for an odd j, the lower row first. The ways and groups
// expected further down depend on this order.
TEST(HexGrid, NeighboursComeInTheFixedOrderAndStayInsideTheGrid) {
    struct Case {
        int i, j, w, h;
        Places expected;
    };
    const Case cases[] = {
        {2, 2, 6, 6, {{3, 2}, {1, 2}, {2, 3}, {2, 1}, {3, 3}, {3, 1}}},  // even row: the right pair
        {2, 3, 6, 6, {{3, 3}, {1, 3}, {2, 4}, {2, 2}, {1, 2}, {1, 4}}},  // odd row: the left pair
        {0, 1, 6, 6, {{1, 1}, {0, 2}, {0, 0}}},                          // (-1, *) skipped
        {0, 0, 6, 6, {{1, 0}, {0, 1}, {1, 1}}},
        {5, 5, 6, 6, {{4, 5}, {5, 4}, {4, 4}}},
        {8, 11, 9, 12, {{7, 11}, {8, 10}, {7, 10}}},  // the far corner of the largest board
        {0, 0, 1, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.i) + ", " + std::to_string(c.j));
        EXPECT_EQ(AsPairs(HexGrid::Neighbours(c.i, c.j, c.w, c.h)), c.expected);
    }
}

TEST(HexGrid, TheShortestWayTakesTheNeighbourOrderAmongEqualOnes) {
    struct Case {
        const char* name;
        Board board;
        Coords from, to;
        Places expected;
    };
    // Ways leave out the start and include the target. An empty one stands for no way, for a
    // target equal to the start, and for a start or target outside the grid.
    const Case cases[] = {
        // (1, 2) is queued before (0, 2) from (1, 1).
        {"open, down a column", Open(5, 6), {1, 1}, {1, 3}, {{1, 2}, {1, 3}}},
        {"open, along a row", Open(5, 6), {0, 0}, {2, 0}, {{1, 0}, {2, 0}}},
        {"round a place without a tile and a cell",
         Board{{"1oo", ".o3", "ooo"}},
         {0, 0},
         {2, 0},
         {{1, 1}, {2, 1}, {2, 0}}},
        {"the target may hold a cell", Board{{"1o2"}}, {0, 0}, {0, 2}, {{0, 1}, {0, 2}}},
        {"never through a cell", Board{{"121"}}, {0, 0}, {0, 2}, {}},
        {"walled in by cells", Board{{"252o", "3o4o", "o1oo", "ooo1"}}, {3, 3}, {1, 1}, {}},
        {"cut off by a column without tiles", Board{{"1o", "..", "oo"}}, {0, 0}, {2, 1}, {}},
        {"start and target the same place", Open(3, 3), {1, 1}, {1, 1}, {}},
        {"target outside the grid", Open(3, 3), {1, 1}, {3, 1}, {}},
        {"start outside the grid", Open(3, 3), {-1, 0}, {1, 1}, {}},
        {"across the largest open board",
         Open(9, 12),
         {0, 0},
         {8, 11},
         {{1, 0},
          {2, 0},
          {3, 1},
          {3, 2},
          {4, 3},
          {4, 4},
          {5, 5},
          {5, 6},
          {6, 7},
          {6, 8},
          {7, 9},
          {7, 10},
          {8, 11}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Way(c.board, c.from, c.to), c.expected);
    }
}

// Stopping at the target must give the very way the whole search gives, on any board.
TEST(HexGrid, StoppingAtTheTargetGivesTheWayOfTheWholeSearch) {
    // A fixed seed repeats the same boards on each run, so a reported round can be run again.
    Random::Seed(11);
    for (int round = 0; round < 6; ++round) {
        Board b = Open(9, 12);
        const int crowd = Random::Range(0, 70);  // per cent of places with something on them
        for (auto& column : b.columns)
            for (char& c : column) {
                const int roll = Random::Range(0, 100);
                // One in five of the filled places loses its tile and the others get a cell. With
                // a crowd of 50, the rolls 0, 5 to 45 make ten gaps and the other forty below 50
                // make cells.
                if (roll < crowd) c = roll % 5 == 0 ? '.' : '1';
            }
        for (int i = 0; i < 9; ++i)
            for (int j = 0; j < 12; ++j)
                for (int k = 0; k < 9; ++k)
                    for (int l = 0; l < 12; ++l) {
                        // Free tiles serve as starts too, not only cells. Targets may be anything,
                        // even a place without a tile, since both searches must agree there as
                        // well.
                        if (b.At(i, j) == '.' || (i == k && j == l)) continue;
                        ASSERT_EQ(Way(b, {i, j}, {k, l}), ReferenceWay(b, {i, j}, {k, l}))
                            << "round " << round << " from " << i << ", " << j << " to " << k << ", " << l;
                    }
    }
}

TEST(HexGrid, EveryPlaceACellCanReachComesInBreadthFirstOrder) {
    // The expected list is the board's eight free places. Neither the start nor the cell at (2, 0)
    // is handed to the callback. From (2, 1), the first place in the queue, come (3, 1) and (2,
    // 2), which therefore stand last.
    const Board b{{"ooo", "o1o", "2oo", ".o."}};
    Places reached;
    HexGrid::Reachable(
        b.Width(), b.Height(), {1, 1}, [&b](int i, int j) { return b.Free(i, j); },
        [&reached](Coords c) { reached.emplace_back(c.i, c.j); });
    // The neighbours of (1, 1) first, in their order, then theirs; the cell at (2, 0) is
    // reached but never passed through, and (3, 0) and (3, 2) have no tile.
    EXPECT_EQ(reached, (Places{{2, 1}, {0, 1}, {1, 2}, {1, 0}, {0, 0}, {0, 2}, {3, 1}, {2, 2}}));
}

TEST(HexGrid, TheGroupIsDepthFirstFromItsFirstCell) {
    struct Case {
        const char* name;
        Board board;
        Coords from;
        int value;
        Places expected;
    };
    const Case cases[] = {
        // (3, 2) first and all it reaches, then (1, 2): (3, 3) is found from (3, 2), not from (2, 2).
        {"a bent line",
         Board{{"2ooooo", "oo1ooo", "oo1ooo", "oo111o", "oooooo", "oooooo"}},
         {2, 2},
         1,
         {{2, 2}, {3, 2}, {3, 3}, {3, 4}, {1, 2}}},
        {"row parity: (2, 2) touches (3, 3)",
         Board{{"oooooo", "oooooo", "oo12oo", "ooo12o", "oooooo"}},
         {2, 2},
         1,
         {{2, 2}, {3, 3}}},
        {"row parity: (2, 3) misses (3, 4)",
         Board{{"oooooo", "oooooo", "oo12oo", "ooo12o", "oooooo"}},
         {2, 3},
         2,
         {{2, 3}}},
        {"another value stops the search", Board{{"121"}}, {0, 0}, 1, {{0, 0}}},
        {"the first place must hold the value", Board{{"121"}}, {0, 1}, 1, {}},
        {"an empty place is no cell", Board{{"o11"}}, {0, 0}, 1, {}},
        {"outside the grid", Board{{"111"}}, {0, 3}, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh marks for each case: the boards differ in size, and marks left by one search would
        // hide places from the next.
        HexGrid::PlaceMarks used(c.board.Width(), c.board.Height());
        EXPECT_EQ(Group(c.board, c.from, c.value, used), c.expected);
    }
}

TEST(HexGrid, AGroupSearchSkipsTheCellsAnEarlierOneLookedAt) {
    const Board b{{"1121", "1111"}};
    // One set of marks serves all three searches, which is what this test is about.
    HexGrid::PlaceMarks used(b.Width(), b.Height());
    // The first search also looks at the 2, which is then used for the second.
    EXPECT_EQ(Group(b, {0, 0}, 1, used), (Places{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {1, 2}, {1, 3}, {0, 3}}));
    // The search goes (0, 0), (1, 0), (1, 1), (0, 1) and from there looks at (0, 2), which is
    // marked although its value is not the one wanted. Looking for groups of another value
    // therefore needs marks of its own.
    EXPECT_TRUE(used.Test({0, 2}));
    EXPECT_EQ(Group(b, {0, 2}, 2, used), Places{});
    // (1, 3) already belongs to the first group, so starting from it again gives nothing.
    EXPECT_EQ(Group(b, {1, 3}, 1, used), Places{});
}

// The number of places counts, not the length of a side: 9 x 12 and 12 x 9 make 108 and pass,
// while 10 x 11 makes 110 and is refused although both its sides are shorter than 12.
TEST(HexGrid, BoardsBeyondTheLargestAreRefused) {
    EXPECT_NO_THROW(HexGrid::CheckSize(9, 12));
    EXPECT_NO_THROW(HexGrid::CheckSize(12, 9));
    EXPECT_THROW(HexGrid::CheckSize(10, 11), std::length_error);
    EXPECT_THROW(HexGrid::PlaceMarks(13, 9), std::length_error);
    HexGrid::PlaceList way;
    // The search refuses the size by itself, with no CheckSize call before it, even for two
    // neighbouring places on an open board.
    EXPECT_THROW(HexGrid::FindWay(
                     11, 11, {0, 0}, {1, 1}, [](int, int) { return true; }, way),
                 std::length_error);
}
