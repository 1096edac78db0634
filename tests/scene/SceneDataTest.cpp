/*
 * Checks that the shipped scene data loads, that each spoiled entry is reported with its file and
 * place, and that the asset folder is searched for in a fixed order. The error tests parse a
 * shipped JSON file, damage the copy in memory and look for a piece of the expected text in what
 * ErrorOf returns. The tests that need files on disk build them in a temporary folder, so the
 * shipped data is only read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "../support/TempDir.h"
#include "board/GenerateField.h"
#include "platform/Platform.h"
#include "scene/Game.h"
#include "scene/SceneData.h"

using namespace hexmire;
using json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

const std::string kShipped = HEXMIRE_ASSET_DIR;

// Each call parses the file afresh, so a case can spoil its copy without affecting the next one. A
// missing file makes the parser throw.
json Read(const std::string& name) {
    std::ifstream in(kShipped + "/" + name);
    return json::parse(in);
}

// A folder of its own for the test, removed afterwards, with scene data written into it.
struct AssetDir : test::TempDir {
    // The name may contain subfolders, which are created first because a file stream does not
    // create them. The stream is a temporary: it closes at the end of the statement, so the file
    // is complete for whoever reads it next.
    void Write(const std::string& name, const json& doc) const {
        fs::create_directories((Path() / name).parent_path());
        std::ofstream(Path() / name) << doc.dump(1);
    }
};

// An empty result means that no scene data error was thrown, and a search for the expected text
// then fails. Exceptions of other types are not caught here and fail the test themselves.
std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const SceneDataError& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(SceneData, TheShippedDataLoadsWithALayoutForEveryShape) {
    const SceneData d = LoadSceneData(kShipped);
    std::set<Shape> shapes;
    for (const FieldType& f : d.catalogue.fields) {
        shapes.insert(f.shape);
        EXPECT_EQ(CheckLayout(f), "") << f.name;
        EXPECT_FALSE(f.name.empty());
    }
    // Equal shapes collapse in the set, so a shape may have several layouts, but one without a
    // layout leaves the count short.
    EXPECT_EQ(shapes.size(), static_cast<std::size_t>(Shape::enumLength));
    EXPECT_EQ(d.values, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(d.probabilities.size(), d.values.size());
}

TEST(SceneData, ABadEntryIsNamedWithItsFile) {
    struct Case {
        const char* what;
        // Changes the parsed document in place before it is checked; the expected text need only
        // be a part of the message.
        std::function<void(json&)> spoil;
        const char* expected;
    };
    const Case fieldCases[] = {
        {"unknown shape", [](json& d) { d["fields"][2]["shape"] = "Circle"; },
         "fields[2] \"Square\": \"shape\" must be"},
        {"too wide",
         [](json& d) {
             // Three rows of twelve digits bring the layout to the 10 x 12 of the message, which
             // relies on the shipped one having seven rows.
             for (int k = 0; k < 3; ++k) d["fields"][1]["field"].push_back("111111111111");
         },
         "fields[1] \"Rectangle\": the layout is 10 x 12"},
        {"no guided move", [](json& d) { d["fields"][0]["field"][1] = "1111011"; }, "(1, 1) and (1, 4)"},
        {"no inner place",
         [](json& d) {
             // In two rows every tile lies on the edge, so none can have six neighbours.
             d["fields"][0]["field"] = {"11111", "11111"};
         },
         "tiles on all six sides"},
        {"off the play area",
         [](json& d) {
             d["fields"][3]["scale"] = {3, 3, 1};
         },
         "outside the play area"},
        {"too small",
         [](json& d) {
             d["fields"][3]["scale"] = {0.5, 0.5, 1};
         },
         "too small for the play area"},
        {"a typo", [](json& d) { d["fields"][4]["cellsTospawn"] = 3; },
         "fields[4] \"Cross\": unknown entry \"cellsTospawn\""},
        {"a missing shape", [](json& d) { d["fields"].erase(10); }, "no layout for the shape CustomField_6"},
        {"not a digit", [](json& d) { d["fields"][0]["field"][0] = "00x1100"; }, "not a digit"},
    };
    for (const Case& c : fieldCases) {
        json doc = Read("fields.json");
        c.spoil(doc);
        const std::string msg = ErrorOf([&] { ParseCatalogue(doc, "fields.json"); });
        // A search from position 0 succeeds only there, so the message has to begin with the
        // file's name; the next check finds the detail anywhere in it.
        EXPECT_EQ(msg.rfind("fields.json: ", 0), 0u) << c.what << ": " << msg;
        EXPECT_NE(msg.find(c.expected), std::string::npos) << c.what << ": " << msg;
    }
    const Case valueCases[] = {
        {"not increasing", [](json& d) { d["values"][3] = 2; },
         "values.json: values[3]: values must increase"},
        {"weights missing", [](json& d) { d["probabilities"].erase(6); },
         "values.json: probabilities: expected one weight"},
        {"negative weight", [](json& d) { d["probabilities"][1] = -1; }, "values.json: probabilities[1]"},
        {"no seven", [](json& d) { d["values"][6] = 8; }, "must be listed"},
    };
    for (const Case& c : valueCases) {
        json doc = Read("values.json");
        c.spoil(doc);
        SceneData out;
        const std::string msg = ErrorOf([&] { ParseValues(doc, "values.json", out); });
        EXPECT_NE(msg.find(c.expected), std::string::npos) << c.what << ": " << msg;
    }
    const Case tweenCases[] = {
        {"slide too short", [](json& d) { d["cell.merge"]["duration"] = 0.15; },
         "tweens.json: cell.merge: the slide must last longer"},
        {"unknown setting", [](json& d) { d["cell.spawn"]["speed"] = 2; },
         "tweens.json: cell.spawn: unknown tween setting \"speed\""},
        {"looping", [](json& d) { d["cell.click"]["playMode"] = "LOOP"; }, "must play ONCE"},
        {"missing", [](json& d) { d.erase("explosion.trembling"); },
         "tweens.json: explosion.trembling: missing"},
    };
    for (const Case& c : tweenCases) {
        json doc = Read("tweens.json");
        c.spoil(doc);
        // The case of the short slide sets 0.15, which is below the 0.2 passed here.
        const std::string msg = ErrorOf([&] { CheckTweens(doc, "tweens.json", 0.2f); });
        EXPECT_NE(msg.find(c.expected), std::string::npos) << c.what << ": " << msg;
    }
}

TEST(SceneData, AGameWithBrokenSceneDataRefusesToStart) {
    AssetDir dir;
    for (const char* name : {"fields.json", "values.json", "tweens.json"}) dir.Write(name, Read(name));
    json values = Read("values.json");
    // All three files are valid copies up to here; only this one is then overwritten, with two
    // values where three are the least, so the error can have no other source.
    values["values"] = {1, 2};
    dir.Write("values.json", values);
    GameOptions o;
    o.memoryData = true;
    o.assetDir = dir.Path().string();
    try {
        Game game(o);
        // This returns from the test, so the checks after the catch run only when the start was
        // refused.
        FAIL() << "the game started";
    } catch (const SceneDataError& e) {
        EXPECT_NE(
            std::string(e.what()).find((dir.Path() / "values.json").string() + ": values: at least three"),
            std::string::npos)
            << e.what();
    }
    // An object whose constructor throws never has its destructor run, so the failed start itself
    // must leave no preferences and no current engine behind for the next game.
    EXPECT_EQ(Platform::Get().prefs, nullptr);
    EXPECT_EQ(Engine::Current(), nullptr);

    std::ofstream(dir.Path() / "tweens.json") << "{ not json";
    o.assetDir = dir.Path().string();
    // With the values whole again, the malformed tweens file is the one fault left to report.
    dir.Write("values.json", Read("values.json"));
    EXPECT_NE(
        ErrorOf([&] { LoadSceneData(dir.Path().string()); }).find("tweens.json: is not well-formed JSON"),
        std::string::npos);
}

TEST(SceneData, TheAssetFolderIsLookedForInItsOrder) {
    // A build tree with its source's scene data, and an installed prefix with its own copy.
    AssetDir dir;
    const fs::path build = dir.Path() / "src" / "build";
    const fs::path source = dir.Path() / "src" / "assets";
    const fs::path prefix = dir.Path() / "opt" / "hexmire";
    fs::create_directories(build / "tests");
    fs::create_directories(prefix / "bin");
    fs::create_directories(dir.Path() / "src" / "build-other");
    // An empty object is enough: the search recognises a folder by the presence of this file and
    // does not judge its contents.
    dir.Write("src/assets/fields.json", json::object());
    dir.Write("opt/hexmire/share/hexmire/fields.json", json::object());
    // The results are compared as strings, so the expected paths are resolved the same way,
    // without dots or symbolic links that the temporary folder's own path may contain.
    const std::string shared = fs::weakly_canonical(prefix / "share" / "hexmire").string();
    const std::string sourced = fs::weakly_canonical(source).string();
    struct Case {
        const char* what;
        std::string given, environment, exeDir;
        std::string want;
    };
    const Case cases[] = {
        {"the folder given wins, even when it holds nothing", "/nowhere", "/env", build.string(), "/nowhere"},
        {"then the environment's, as it is", "", "/env", build.string(), "/env"},
        {"the build tree reads the source's folder", "", "", build.string(), sourced},
        {"so do programs in its subfolders", "", "", (build / "tests").string(), sourced},
        {"a folder whose name only starts like the build tree's is not in it", "", "",
         (dir.Path() / "src" / "build-other").string(), ""},
        {"an installed program reads <prefix>/share/hexmire", "", "", (prefix / "bin").string(), shared},
        {"with the path written with dots", "", "", (prefix / "bin" / ".." / "bin").string(), shared},
        {"a program anywhere else finds nothing", "", "", (dir.Path() / "elsewhere").string(), ""},
        {"nor does one whose folder is unknown", "", "", "", ""},
    };
    for (const Case& c : cases) {
        AssetSearch s;
        // The rows of the table fill these three in order of precedence, so a row for a later
        // place leaves the earlier ones empty. The build and install settings below are the same
        // for every row.
        s.given = c.given;
        s.environment = c.environment;
        s.exeDir = c.exeDir;
        s.buildDir = build.string();
        s.sourceAssets = source.string();
        s.fromBin = "../share/hexmire";
        EXPECT_EQ(FindAssetDir(s), c.want) << c.what;
    }
    // The build tree without its source's scene data falls through to the installed place.
    fs::remove(source / "fields.json");
    AssetSearch s;
    s.exeDir = (prefix / "bin").string();
    // Naming the prefix as the build tree puts the program inside both. The source folder has just
    // lost its file, so the build rule matches but yields nothing, and the search must go on to
    // the path relative to the program.
    s.buildDir = (prefix).string();
    s.sourceAssets = source.string();
    s.fromBin = "../share/hexmire";
    EXPECT_EQ(FindAssetDir(s), shared);
}

TEST(SceneData, NoFolderFoundSaysHowToNameOne) {
    // An empty folder name is what a failed search returns, and the error for it has to mention
    // the option that sets one.
    EXPECT_NE(ErrorOf([] { LoadSceneData(""); }).find("--asset-dir"), std::string::npos);
}
