#pragma once
#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "data/SaveProgress.h"

namespace hexmire {

// A saved-game file whose content is JSON but not of the expected shape (a record that is
// not an object, a list that is not an array, a null value). Records read before it stay.
class SaveFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Decoding met a mode key that the table already holds.
class DuplicateModeKeyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Converts between the saved-game file and the table of saved-game records. Files live in
// the platform's data folder and are named by plain file names.
class SaveProgressManager {
public:
    static constexpr const char* kSaveFile = "jsonData.txt";
    static constexpr const char* kTutorialFile = "tutorial.txt";
    // The mode keys that are written, in this order: the field shapes' names.
    static constexpr std::array<std::string_view, 11> kModeKeys{
        "Hexagon",       "Rectangle",     "Square",        "Triangle",      "Cross",        "CustomField_1",
        "CustomField_2", "CustomField_3", "CustomField_4", "CustomField_5", "CustomField_6"};

    explicit SaveProgressManager(GameProperties& table) : table_(table) {}

    // Writes every record whose key is a mode key to the saved-game file. The old file is
    // replaced only once the new one is complete. Returns false (after a warning line) when
    // the file could not be written; the records stay in memory either way.
    bool Save();
    // The text Save writes: compact JSON, the records in the order of kModeKeys, the members
    // of each in the order of the file's description.
    std::string EncodeText() const;
    // Adds one record per member of the file's root object. A missing file, a text that is
    // not JSON or a root that is not an object loads nothing. Throws SaveFormatError or
    // DuplicateModeKeyError part way; the records added until then stay in the table.
    void Decode(const std::string& name);
    // The same for a text in this format that is already in memory.
    void DecodeText(const std::string& text);
    // Writes the text to the named file, replacing it. False (after a warning) on failure.
    bool SaveTutorial(const std::string& tutorial, const std::string& name);

    // Full path of the saved-game file, for messages.
    static std::string SavePath();

private:
    using Json = nlohmann::ordered_json;

    void ParseField(const Json& field, SaveProgress& thisGame);
    std::vector<CellProperties> ParseCell(const Json& cells);
    std::vector<std::int32_t> ParseNextCells(const Json& next);
    bool Write(const std::string& text);
    std::optional<std::string> Read(const std::string& pathToRead);

    GameProperties& table_;
};

}  // namespace hexmire
