/*
 * Checks what cells and their effects show, frame by frame, while the board merges, clears, spawns
 * and pools them. Each test lays out or builds a small board, triggers an action, then steps the
 * engine and reads pictures, digits, scales and places. RunMerge starts a merge on the centre cell
 * directly, so its tests see the slides alone; the chain test goes through real taps instead. The
 * pool's queues are static, and their size and last entry tell whether a cell or a dust effect is
 * still lent out.
 */
#include <gtest/gtest.h>

#include <map>

#include "../board/BoardFixture.h"
#include "looks/cell/CellMergeAnimation.h"
#include "looks/tween/UITweenRectPosition.h"
#include "looks/tween/UITweenScale.h"

using namespace hexmire;
using hexmire::test::BoardTest;

namespace {

// Adds a way to time a merge and a way to list the occupied places; both work on the board the
// test laid out beforehand.
class CellViewTest : public BoardTest {
  protected:
    // Runs the merge of the group linked around the centre; returns, per cell, the frame its
    // slide began, and the frame the centre reported the end.
    std::map<std::pair<int, int>, int> RunMerge(int ci, int cj, int& finishedAt) {
        HexagonController* centre = Cell(ci, cj);
        finishedAt = -1;
        int frame = 0;
        // The counter is read when the callback runs, so finishedAt gets the number of the step in
        // progress. If the merge never reports, it stays -1 and the tests' lower bounds on it
        // fail.
        centre->mergeAnimation()->OnMergeFinished.Add(&finishedAt, "finished",
                                                      [&finishedAt, &frame] { finishedAt = frame; });
        // The links decide which cell slides to which parent, so they have to stand before
        // InitMerge starts the slides.
        board->LinkCells(centre);
        std::map<std::pair<int, int>, int> started;
        auto look = [&] {
            // Only the first sight of a slide counts: it lasts many frames, and a later look must
            // not replace its start.
            for (auto [place, c] : Board())
                if (c->mergeAnimation()->Sliding() && !started.count(place)) started[place] = frame;
        };
        centre->mergeAnimation()->InitMerge();
        // A slide can begin inside InitMerge, so the first look comes before any step. It shares
        // number 0 with the look after the first step, because the counter grows only at the end
        // of a pass.
        look();
        for (; frame < 600 && finishedAt < 0; ++frame) {
            Frames(1);
            look();
        }
        return started;
    }
    // Skips empty places and is built afresh on each call, so a caller sees the board as it stands
    // at that moment.
    std::vector<std::pair<std::pair<int, int>, HexagonController*>> Board() {
        std::vector<std::pair<std::pair<int, int>, HexagonController*>> out;
        for (int i = 0; i < board->width; ++i)
            for (int j = 0; j < board->height; ++j)
                if (auto* c = Cell(i, j)) out.push_back({{i, j}, c});
        return out;
    }
};

}  // namespace

TEST_F(CellViewTest, ALineSlidesInFromItsFarEndOneCellAfterAnother) {
    LayOut(Open(6, 6), {{0, 2, 1}, {1, 2, 1}, {2, 2, 1}, {3, 2, 1}}, {4});
    int finished = -1;
    const auto started = RunMerge(0, 2, finished);
    // The centre stays where it is, so a line of four gives three starts.
    ASSERT_EQ(started.size(), 3u);
    const int far = started.at({3, 2}), middle = started.at({2, 2}), near = started.at({1, 2});
    EXPECT_EQ(far, 0);
    EXPECT_GT(middle, far);
    EXPECT_GT(near, middle);
    EXPECT_GT(finished, near);
    EXPECT_FALSE(Cell(0, 2)->mergeAnimation()->Sliding());
    // The cells that arrived have lost their face; the centre keeps its own.
    EXPECT_FALSE(Cell(3, 2)->mergeAnimation()->main->Picture().shown);
    EXPECT_TRUE(Cell(0, 2)->mergeAnimation()->main->Picture().shown);
    // Each slide ends on its parent's place.
    EXPECT_EQ(Cell(1, 2)->Object()->localPosition.x, Cell(0, 2)->Object()->localPosition.x);
}

// A 2 moved to the end of a line of 2s merges (the far end slides in first, its parent
// then slides on), and the 3 it becomes completes a group of 3s. In no frame of the chain
// is a digit drawn without the cell's face under it.
TEST_F(CellViewTest, NoFrameOfAMergeChainShowsADigitWithoutItsCell) {
    // The 2 from (1, 1) goes to (2, 3), beside the three 2s. They become a 3 there, which joins
    // the three 3s and ends as a 4.
    LayOut(Open(8, 8), {{1, 1, 2}, {3, 3, 2}, {4, 3, 2}, {5, 3, 2}, {1, 4, 3}, {2, 4, 3}, {2, 5, 3}},
           {5, 6, 5});
    auto drawn = [](const ViewObject* o) { return o && o->ActiveInScene(); };
    ASSERT_TRUE(TapCell(1, 1));
    ASSERT_TRUE(TapTile(2, 3));
    int merging = 0;
    // An idle board is not enough to stop: a delayed call still pending could start the next part
    // of the chain.
    for (int frame = 0; frame < 600 && !(board->Idle() && engine->PendingDelayedCallCount() == 0); ++frame) {
        Frames(1);
        if (board->isCombining) ++merging;
        // Walks all of the pool's cells and not just the board's, so a cell that has merged away
        // and left its place is still checked.
        for (HexagonController* c : Pool::instance->AllCells()) {
            const CellMergeAnimation* m = c->mergeAnimation();
            const bool digit = drawn(m->text) && m->text->Text().shown;
            const bool face = drawn(m->main) && m->main->Picture().shown;
            EXPECT_TRUE(!digit || face)
                << "frame " << frame << ": the digit " << m->text->Text().text << " floats without its cell";
        }
    }
    // Without this floor the loop would also pass on a run in which nothing merged.
    EXPECT_GT(merging, 20) << "two merges ran";
    EXPECT_EQ(Value(2, 3), 4);
}

TEST_F(CellViewTest, ACentreWaitsForAllItsChildren) {
    // All three children touch the centre, so none waits for another and each starts at frame 0.
    LayOut(Open(6, 6), {{2, 2, 1}, {3, 2, 1}, {1, 2, 1}, {2, 3, 1}}, {4});
    int finished = -1;
    const auto started = RunMerge(2, 2, finished);
    ASSERT_EQ(started.size(), 3u);
    for (auto [place, frame] : started) EXPECT_EQ(frame, 0) << place.first << ", " << place.second;
    // One slide lasts its duration; the centre reports once the last child is in.
    const float slide = Cell(2, 2)->mergeAnimation()->SlideTween()->duration;
    // Seconds become frames at 60 a second, cut to a whole number. A slide of 0.25 s, for example,
    // would have to be reported between frames 15 and 18.
    EXPECT_GE(finished, static_cast<int>(slide * 60));
    EXPECT_LE(finished, static_cast<int>(slide * 60) + 3);
}

TEST_F(CellViewTest, AValueOutsideTheListKeepsThePictureButShowsItsDigits) {
    LayOut(Open(3, 3), {{0, 0, 3}}, {4});
    HexagonController* c = Cell(0, 0);
    // Picture and counter run one below the value: 3 gives "cell.2" and 2, and 5 further down
    // gives "cell.4".
    EXPECT_EQ(c->cellImage->Picture().image, "cell.2");
    EXPECT_EQ(c->ValueCounter(), 2);
    // There is no picture for 12, so the last valid picture and counter stay and only the digits
    // follow.
    c->CellValue(12);
    EXPECT_EQ(c->cellImage->Picture().image, "cell.2");
    EXPECT_EQ(c->ValueCounter(), 2);
    EXPECT_EQ(c->valueText->Text().text, "12");
    c->CellValue(5);
    EXPECT_EQ(c->cellImage->Picture().image, "cell.4");
}

TEST_F(CellViewTest, AClearedCellShrinksAwayBeforeItReturnsToThePool) {
    LayOut(Open(3, 3), {{0, 0, 3}, {1, 1, 2}}, {4});
    HexagonController* c = Cell(0, 0);
    const auto pooled = Pool::cells.size();
    c->OnClearCell();
    // The test takes the cell off the board itself, slot and count together, so that the two still
    // agree while the cell shrinks.
    board->cells(0, 0) = nullptr;
    --board->cellsOnField;
    const float shrink = c->onSpawnTweenScale->duration;
    Seconds(shrink * 0.5);
    EXPECT_TRUE(c->Object()->ActiveSelf());
    EXPECT_LT(c->Object()->localScale.x, 1.f);
    // Halfway through, the cell must not be back in the queue, or it could be lent out again while
    // still visible.
    EXPECT_EQ(Pool::cells.size(), pooled);
    Seconds(shrink * 0.5 + 0.05);
    EXPECT_FALSE(c->Object()->ActiveSelf());
    // The clearing mark has to be gone by the time the cell is back, since the same object is lent
    // out again later.
    EXPECT_FALSE(c->isClear);
    EXPECT_EQ(Pool::cells.size(), pooled + 1);
    EXPECT_EQ(Pool::cells.back(), c);
}

TEST_F(CellViewTest, ASpawnedCellGrowsFromNothing) {
    LayOut(Open(3, 3), {{0, 0, 3}}, {4});
    board->SpawnCells();
    // One frame is enough to start the growth but leaves the scale well short of full size.
    Frames(1);
    HexagonController* placed = nullptr;
    for (auto [place, c] : Board())
        if (c != Cell(0, 0)) placed = c;
    ASSERT_NE(placed, nullptr);
    EXPECT_LT(placed->Object()->localScale.x, 0.5f);
    ASSERT_TRUE(Settle());
    // The comparison is exact: the growth has to land on 1, not merely near it.
    EXPECT_EQ(placed->Object()->localScale, (Vec3{1, 1, 1}));
    EXPECT_TRUE(placed->Tappable());
    // The next row stands small in its holder and cannot be tapped.
    ASSERT_FALSE(board->nextCells.empty());
    EXPECT_EQ(board->nextCells.front()->Object()->localScale, board->nextCellScale);
    EXPECT_FALSE(board->nextCells.front()->Tappable());
}

TEST_F(CellViewTest, ADustEffectIsReusedOnceItsSecondIsOver) {
    Build(Open(3, 3));
    Pool* pool = scene.pool;
    pool->CreatDust({1, 2, 0});
    // The queue is empty because the effect is in use; the newest child of the effects holder is
    // that effect.
    ASSERT_TRUE(Pool::dusts.empty());
    ViewObject* dust = scene.effects->Children().back().get();
    EXPECT_TRUE(dust->ActiveSelf());
    EXPECT_EQ(dust->WorldPosition(), (Vec3{1, 2, 0}));
    Seconds(0.9);
    EXPECT_TRUE(Pool::dusts.empty());
    // This brings the total to 1.05 s, just past the second after which the effect returns.
    Seconds(0.15);
    ASSERT_EQ(Pool::dusts.size(), 1u);
    EXPECT_FALSE(dust->ActiveSelf());
    // An empty queue with the same object active again shows that the second call took the
    // returned effect instead of making another.
    pool->CreatDust({5, 5, 0});
    EXPECT_TRUE(Pool::dusts.empty());
    EXPECT_TRUE(dust->ActiveSelf());
}

TEST_F(CellViewTest, ThePoolMakesEveryTileAndCellOnceAndLendsThemOut) {
    Build(Open(3, 3));
    ASSERT_EQ(Pool::poolCount(), 108);
    EXPECT_EQ(Pool::field.size(), 108u);
    EXPECT_EQ(Pool::cells.size(), 108u);
    EXPECT_EQ(scene.tiles->ChildCount(), 108u);
    EXPECT_EQ(scene.cells->ChildCount(), 108u);
    for (auto* c : Pool::cells) EXPECT_FALSE(c->Object()->ActiveSelf());
    // A lent cell is a working copy: its tap selects it.
    HexagonController* c = board->PasteFromPool();
    EXPECT_TRUE(c->Object()->ActiveSelf());
    // A lent cell is active but ignores taps until SetTappable switches them on.
    EXPECT_FALSE(c->Tappable());
    c->SetTappable(true);
    // The tap copies these two into currentI and currentJ, so the test sets them to values it can
    // recognise.
    c->i = 2;
    c->j = 1;
    ASSERT_TRUE(engine->Tap(c->Object()));
    EXPECT_EQ(HexagonController::currentI, 2);
    EXPECT_EQ(HexagonController::currentJ, 1);
    board->PasteToPool(c);
    EXPECT_EQ(Pool::cells.back(), c);
    // The count is unchanged after lending and returning: the cell is back under its holder and
    // none was added.
    EXPECT_EQ(scene.cells->ChildCount(), 108u);
}
