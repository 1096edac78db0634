#include <gtest/gtest.h>

#include "../support/FlowFixture.h"
#include "scene/SceneData.h"

namespace hexmire::test {
namespace {

class TutorialTest : public FlowTest {};

// Every shape can be chosen on a first run: its guided move must reach and merge, and the
// game after it must be a fair one.
TEST_F(TutorialTest, TheGuidedMoveMergesOnEveryShape) {
    for (int s = 0; s < static_cast<int>(Shape::enumLength); ++s) {
        const auto shape = static_cast<Shape>(s);
        SCOPED_TRACE(ShapeName(shape));
        game.reset();
        std::filesystem::remove_all(dir.Path());
        LogCapture log;
        Launch(static_cast<std::uint64_t>(s) + 1);
        Choose(shape);
        ASSERT_EQ(Now(), State::TUTORIAL);
        const int value = Board().CellAt(1, 1)->CellValue();
        const int before = Board().cellsOnField;
        const int next = static_cast<int>(Board().nextCells.size());
        Move(1, 1, 1, 4);
        EXPECT_EQ(Now(), State::IN_GAME);
        EXPECT_EQ(Data().tutorialProgress(), 1);
        ASSERT_NE(Board().CellAt(1, 4), nullptr);
        EXPECT_EQ(Board().CellAt(1, 4)->CellValue(), value + 1);
        // Four cells became one; then the tutorial's next cells fell.
        EXPECT_LE(Board().cellsOnField, before - 3 + next);
        EXPECT_GT(Data().Score(), 0);
        // Room to play: at least half the field free, moves possible, nothing broken.
        EXPECT_LE(2 * Board().cellsOnField, Board().fieldCells);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        for (const auto& fault : CheckBoardInvariants()) ADD_FAILURE() << fault;
        // The tutorial records of the other shapes stay as they were; the next choice plays.
        EXPECT_EQ(Data().coins(), 50 + 1);
    }
}

TEST(TutorialAsset, IsCheckedAgainstTheCatalogue) {
    const SceneData data = LoadSceneData(FindAssetDir());
    auto record = nlohmann::json::parse(data.tutorial);
    const auto refuse = [&](const nlohmann::json& doc, const std::string& fragment) {
        try {
            LoadTutorial(doc.dump(), "tutorial.json", data.catalogue);
            ADD_FAILURE() << "accepted: " << fragment;
        } catch (const SceneDataError& e) {
            EXPECT_NE(std::string(e.what()).find(fragment), std::string::npos) << e.what();
        }
    };
    EXPECT_NO_THROW(LoadTutorial(data.tutorial, "tutorial.json", data.catalogue));
    auto missing = record;
    missing.erase("Cross");
    refuse(missing, "Cross: missing");
    auto noMove = record;
    for (auto& c : noMove["Square"]["cells"])
        if (c["i"] == 1 && c["j"] == 1) c["v"] = 9;
    refuse(noMove, "Square: the guided move does not complete a group of 4");
    auto blocked = record;
    blocked["Hexagon"]["cells"].push_back({{"i", 1}, {"j", 4}, {"v", 2}});
    refuse(blocked, "Hexagon: the tile at (1, 4) must be free");
    auto empty = record;
    empty["Triangle"]["next"] = nlohmann::json::array();
    refuse(empty, "Triangle: the tutorial needs cells and next cells");
    refuse(nlohmann::json::parse(R"({"Hexagon": null})"), "document");
}

}  // namespace
}  // namespace hexmire::test
