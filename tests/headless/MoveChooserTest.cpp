// The bot's move chooser against the list of moves it stands for, built the plain way: every
// cell's way search, and a group search for every place it reaches.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "board/HexGrid.h"
#include "headless/MoveChooser.h"

using namespace hexmire;

namespace {

// A board written as its columns (string i is column i, character j row j): '.' no tile,
// 'o' a free tile, a digit a cell of that value; 'x' a free tile that takes no tap and a
// letter 'a'..'i' a cell of value 1..9 that takes none.
BotBoard Read(const std::vector<std::string>& columns, int groupSize) {
    BotBoard b;
    b.width = static_cast<int>(columns.size());
    b.height = static_cast<int>(columns[0].size());
    b.groupSize = groupSize;
    for (int i = 0; i < b.width; ++i)
        for (int j = 0; j < b.height; ++j) {
            const char c = columns[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
            const std::size_t at = b.At(i, j);
            const bool digit = c >= '1' && c <= '9', letter = c >= 'a' && c <= 'i';
            b.value[at] = digit ? c - '0' : letter ? c - 'a' + 1 : 0;
            b.free[at] = c == 'o' || c == 'x';
            b.tappableTile[at] = c != '.' && c != 'x';
            b.tappableCell[at] = digit;
        }
    return b;
}

// Every move in the chooser's order, with the group each completes.
std::vector<BotMove> AllMoves(const BotBoard& b) {
    std::vector<BotMove> moves;
    for (int i = 0; i < b.width; ++i)
        for (int j = 0; j < b.height; ++j) {
            const std::int32_t v = b.value[b.At(i, j)];
            if (v == 0 || !b.tappableCell[b.At(i, j)]) continue;
            HexGrid::Reachable(
                b.width, b.height, Coords(i, j), [&b](int a, int c) { return b.free[b.At(a, c)]; },
                [&](Coords n) {
                    if (!b.tappableTile[b.At(n.i, n.j)]) return;
                    const auto after = [&](int a, int c) {
                        if (a == n.i && c == n.j) return v;
                        if (a == i && c == j) return 0;
                        return b.value[b.At(a, c)];
                    };
                    HexGrid::PlaceMarks used(b.width, b.height);
                    HexGrid::PlaceList group;
                    HexGrid::Group(b.width, b.height, n, v, after, used, group);
                    moves.push_back({i, j, n.i, n.j, static_cast<std::int32_t>(group.size())});
                });
        }
    return moves;
}

// The moves the draw chooses among: those of the biggest group when it merges, else all.
std::vector<BotMove> Qualifying(const BotBoard& b) {
    const std::vector<BotMove> all = AllMoves(b);
    int best = 0;
    for (const BotMove& m : all) best = std::max(best, m.group);
    std::vector<BotMove> out;
    for (const BotMove& m : all)
        if (best < b.groupSize || m.group == best) out.push_back(m);
    return out;
}

std::string Text(const BotMove& m) {
    return "(" + std::to_string(m.i) + ", " + std::to_string(m.j) + ") to (" + std::to_string(m.k) + ", " +
           std::to_string(m.l) + "), group " + std::to_string(m.group);
}

// The chooser, drawing `pick`; the count it drew from goes to `count`.
bool Choose(MoveChooser& chooser, const BotBoard& b, int pick, int& count, BotMove& chosen) {
    count = -1;
    return chooser.Choose(
        b,
        [&](std::int32_t n) {
            count = n;
            return pick;
        },
        chosen);
}

// For an index drawn, the chooser takes the move of that index in the list.
void ExpectSameChoices(MoveChooser& chooser, const BotBoard& b, const std::string& where) {
    const std::vector<BotMove> expected = Qualifying(b);
    BotMove m;
    int count = 0;
    if (expected.empty()) {
        EXPECT_FALSE(Choose(chooser, b, 0, count, m)) << where;
        EXPECT_EQ(count, -1) << where << ": drew from no moves";
        return;
    }
    // Every index of a short list; of a long one the first, the last and a hundred between.
    const int size = static_cast<int>(expected.size()), stride = std::max(1, size / 100);
    std::vector<int> picks;
    for (int pick = 0; pick < size; pick += stride) picks.push_back(pick);
    if ((size - 1) % stride != 0) picks.push_back(size - 1);
    for (const int pick : picks) {
        ASSERT_TRUE(Choose(chooser, b, pick, count, m)) << where;
        ASSERT_EQ(count, static_cast<int>(expected.size())) << where;
        const BotMove& e = expected[static_cast<std::size_t>(pick)];
        ASSERT_EQ(Text(m), Text(e)) << where << ", pick " << pick;
    }
}

}  // namespace

TEST(MoveChooser, AMovedCellNoLongerCountsForTheGroupItLeaves) {
    struct Case {
        const char* name;
        std::vector<std::string> columns;
        int groupSize;
        std::vector<std::string> moves;  // every qualifying move
    };
    // A board of one column is a line: each place touches the one before and after it.
    const Case cases[] = {
        // The 1 at 3 joins those at 0 and 1 on 2 (3); the 1 at 1 would meet only the one at 3
        // there (2), its own old group left behind; the 1 at 0 is shut in.
        {"a line", {"11o1o"}, 3, {"(0, 3) to (0, 2), group 3"}},
        // Without a merge every move qualifies, in the order of each cell's way search.
        {"no merge",
         {"11o1o"},
         4,
         {"(0, 1) to (0, 2), group 2", "(0, 3) to (0, 4), group 1", "(0, 3) to (0, 2), group 3"}},
        // The 1 at 2 leaves the rest of its group behind, out of touch with 1.
        {"the rest of the group left behind",
         {"1o111o"},
         6,
         {"(0, 0) to (0, 1), group 4", "(0, 2) to (0, 1), group 2", "(0, 4) to (0, 5), group 1"}},
        // A place that takes no tap is passed through but never moved to; a cell that takes none
        // stays, and still counts for a group.
        {"untappable", {"1xo1a"}, 2, {"(0, 0) to (0, 2), group 3"}},
    };
    MoveChooser chooser;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BotBoard b = Read(c.columns, c.groupSize);
        std::vector<std::string> reference;
        for (const BotMove& m : Qualifying(b)) reference.push_back(Text(m));
        EXPECT_EQ(reference, c.moves) << "the list built the plain way";
        ExpectSameChoices(chooser, b, c.name);
    }
}

TEST(MoveChooser, NoMoveWithoutAFreePlaceInReach) {
    MoveChooser chooser;
    BotMove m;
    int count = 0;
    EXPECT_FALSE(Choose(chooser, Read({"121", "212"}, 4), 0, count, m));  // a full board
    EXPECT_FALSE(Choose(chooser, Read({"1.o"}, 4), 0, count, m));         // the free place cut off
    EXPECT_FALSE(Choose(chooser, Read({"1x"}, 4), 0, count, m));          // the one place takes no tap
    EXPECT_EQ(count, -1);
}

// Random boards of every size up to the largest, from nearly empty to nearly full, with few
// values so that large groups (merging and not) and groups that a move splits are common.
TEST(MoveChooser, ChoosesAsTheWholeListOnRandomBoards) {
    std::mt19937 rng(20261231);
    MoveChooser chooser;  // one chooser throughout: nothing may carry over from a board to the next
    const auto roll = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    for (int round = 0; round < 400; ++round) {
        const int w = 1 + roll(9), h = 1 + roll(12);
        const int crowd = roll(101), values = 1 + roll(4), holes = roll(3) * 5, untappable = roll(2) * 4;
        std::vector<std::string> columns(static_cast<std::size_t>(w),
                                         std::string(static_cast<std::size_t>(h), 'o'));
        for (auto& column : columns)
            for (char& c : column) {
                if (roll(100) < holes) {
                    c = '.';
                } else if (roll(100) < crowd) {
                    const int v = 1 + roll(values);
                    c = static_cast<char>(roll(100) < untappable ? 'a' + v - 1 : '0' + v);
                } else if (roll(100) < untappable) {
                    c = 'x';
                }
            }
        const int groupSize = 2 + roll(4);
        std::string where =
            "round " + std::to_string(round) + ", merge at " + std::to_string(groupSize) + ":";
        for (const std::string& column : columns) where += " " + column;
        ExpectSameChoices(chooser, Read(columns, groupSize), where);
        if (HasFatalFailure()) return;
    }
}
