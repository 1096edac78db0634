#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "board/Field.h"

namespace hexmire {

// A scene data file that cannot be used; the message names the file and the entry.
class SceneDataError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Everything the scene is built from that is not code.
struct SceneData {
    static constexpr const char* kFieldsFile = "fields.json";
    static constexpr const char* kValuesFile = "values.json";
    static constexpr const char* kTweensFile = "tweens.json";
    static constexpr const char* kTutorialFile = "tutorial.json";
    // The tween entries the scene needs.
    static constexpr const char* kCellSpawn = "cell.spawn";
    static constexpr const char* kCellClick = "cell.click";
    static constexpr const char* kCellMerge = "cell.merge";
    static constexpr const char* kExplosion = "explosion.trembling";
    static constexpr const char* kPopupSlide = "popup.slide";
    static constexpr const char* kCoinFloat = "coins.float";
    static constexpr const char* kComboBanner = "combo.banner";
    static constexpr const char* kHandHint = "hint.hand";

    std::string dir;
    Field catalogue;
    std::vector<std::int32_t> values;
    std::vector<float> probabilities;
    nlohmann::json tweens = nlohmann::json::object();
    std::string tutorial;  // the tutorial game, in the saved-game format
};

// The portrait reference canvas and the part of it the board must fill (pixels, origin
// at the centre, y up).
struct PlayArea {
    static constexpr float kCanvasWidth = 540;
    static constexpr float kCanvasHeight = 960;
    static constexpr float kLeft = -250, kRight = 250, kBottom = -330, kTop = 290;
    // A board is said to fill the area when it spans at least this share of its width or height.
    static constexpr float kMinFill = 0.8f;
};

// Where scene data is looked for, first to last: the folder given on the command line, the
// environment's HEXMIRE_ASSET_DIR (both taken as they are, so a wrong one is reported, not passed
// over), the source tree's folder when the executable runs from its build tree, then
// <prefix>/share/hexmire beside the installed executable's <prefix>/bin.
struct AssetSearch {
    std::string given;         // --asset-dir
    std::string environment;   // $HEXMIRE_ASSET_DIR
    std::string exeDir;        // the folder of the running executable
    std::string buildDir;      // the build tree the executable was built in
    std::string sourceAssets;  // the scene data of that build's source tree
    std::string fromBin;       // <prefix>/share/hexmire relative to <prefix>/bin, e.g. ../share/hexmire
};

// The folder to read; empty when no candidate holds the catalogue.
std::string FindAssetDir(const AssetSearch& search);
// The same for the running executable, its environment and the folders compiled in.
std::string FindAssetDir(const std::string& given = {});
// Where the running executable looks for an installed game's scene data (<prefix>/share/hexmire
// beside its own folder), for messages that say where nothing was found.
std::string InstalledAssetDir();

// Reads and checks the three files; throws SceneDataError naming the file and the entry (an
// empty `dir`: no scene data was found).
SceneData LoadSceneData(const std::string& dir);

// Reading the parts from already parsed documents (the file name goes into messages).
Field ParseCatalogue(const nlohmann::json& doc, const std::string& file);
void ParseValues(const nlohmann::json& doc, const std::string& file, SceneData& out);
void CheckTweens(const nlohmann::json& doc, const std::string& file, float scoreTime);

// Checks the tutorial game against the catalogue (a record per shape whose guided move
// (1, 1) -> (1, 4) has a way and merges) and returns it; throws SceneDataError.
std::string LoadTutorial(const std::string& text, const std::string& file, const Field& catalogue);

// The rules a layout must meet; an empty string when it meets them all.
std::string CheckLayout(const FieldType& field);

}  // namespace hexmire
