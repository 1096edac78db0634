// The tutorial game of the scene data: a saved-game document with one record per shape,
// each of which must let the guided move (1, 1) -> (1, 4) reach its tile and merge there.
#include <map>
#include <sstream>
#include <utility>

#include "board/HexGrid.h"
#include "data/SaveProgressManager.h"
#include "scene/SceneData.h"

namespace hexmire {

namespace {

// The first index picks a line of the layout text and the second a character in it, so width
// counts lines and height is the length of the first line. For "110" above "111", width is 2,
// height is 3, Tile(0, 2) is false and Tiles() gives 5.
struct Board {
    int width = 0, height = 0;
    std::vector<std::string> lines;
    bool Tile(int i, int j) const {
        if (i < 0 || j < 0 || i >= width || j >= height) return false;
        const std::string& line = lines[static_cast<std::size_t>(i)];
        // A line shorter than the first has no tiles past its end; the check on height above cuts
        // off a longer one.
        return static_cast<std::size_t>(j) < line.size() && line[static_cast<std::size_t>(j)] != '0';
    }
    int Tiles() const {
        int n = 0;
        for (int i = 0; i < width; ++i)
            for (int j = 0; j < height; ++j) n += Tile(i, j) ? 1 : 0;
        return n;
    }
};

// Either line-break character ends a line and empty lines are dropped, so "\r\n" counts as one
// break and blank lines do not shift the first index.
Board ParseBoard(const std::string& text) {
    Board b;
    std::string line;
    std::istringstream in(text);
    for (char c; in.get(c);) {
        if (c == '\n' || c == '\r') {
            if (!line.empty()) b.lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) b.lines.push_back(line);
    b.width = static_cast<int>(b.lines.size());
    b.height = b.lines.empty() ? 0 : static_cast<int>(b.lines.front().size());
    return b;
}

// Being noreturn, it lets callers use an iterator or pointer right after the check that guards it.
[[noreturn]] void Fail(const std::string& file, const std::string& entry, const std::string& what) {
    throw SceneDataError(file + ": " + entry + ": " + what);
}

// Plays the guided move on a map of the record's cells and throws at the first rule broken;
// returning normally means the record passed.
void CheckRecord(const SaveProgress& record, const FieldType& layout, const std::string& file,
                 const std::string& entry) {
    const Board b = ParseBoard(layout.field);
    if (record.cells.empty() || record.nextCells.empty())
        Fail(file, entry, "the tutorial needs cells and next cells (an empty record starts a fresh board)");
    std::map<std::pair<int, int>, int> cells;
    for (const CellProperties& c : record.cells) {
        if (!b.Tile(c.i, c.j))
            Fail(file, entry,
                 "the cell at (" + std::to_string(c.i) + ", " + std::to_string(c.j) +
                     ") has no tile under it");
        if (!cells.emplace(std::pair{c.i, c.j}, c.value).second)
            Fail(file, entry, "two cells at (" + std::to_string(c.i) + ", " + std::to_string(c.j) + ")");
        // Zero stands for an empty place in valueAt below, so a cell holding it would count as
        // free for the way.
        if (c.value < 1) Fail(file, entry, "cell values must be positive");
    }
    if (static_cast<int>(record.nextCells.size()) != layout.cellsToSpawn)
        Fail(file, entry,
             "\"next\" must hold the layout's cellsToSpawn (" + std::to_string(layout.cellsToSpawn) +
                 ") values");
    const auto from = std::pair{1, 1};
    const auto to = std::pair{1, 4};
    const auto moved = cells.find(from);
    if (moved == cells.end()) Fail(file, entry, "no cell at (1, 1) for the guided move");
    if (!b.Tile(to.first, to.second) || cells.count(to)) Fail(file, entry, "the tile at (1, 4) must be free");
    // Copied now because erasing the cell further down invalidates the iterator.
    const int value = moved->second;
    // The way and the group, as the board finds them.
    const auto valueAt = [&cells](int i, int j) {
        auto it = cells.find(std::pair{i, j});
        return it == cells.end() ? 0 : it->second;
    };
    const auto passable = [&](int i, int j) { return b.Tile(i, j) && valueAt(i, j) == 0; };
    HexGrid::PlaceList way;
    if (!HexGrid::FindWay(b.width, b.height, Coords(from.first, from.second), Coords(to.first, to.second),
                          passable, way))
        Fail(file, entry, "the cell at (1, 1) has no way to (1, 4)");
    // The move is made before grouping, so the value is counted at its new place and no longer at
    // (1, 1).
    cells.erase(moved);
    cells[to] = value;
    HexGrid::PlaceMarks used(b.width, b.height);
    HexGrid::PlaceList group;
    HexGrid::Group(b.width, b.height, Coords(to.first, to.second), value, valueAt, used, group);
    if (group.size() < 4) Fail(file, entry, "the guided move does not complete a group of 4");
    // A merged group leaves one cell behind: 10 cells with a group of 4 leave 10 - 4 + 1 = 7.
    const int left = static_cast<int>(cells.size()) - static_cast<int>(group.size()) + 1;
    // Doubling avoids the rounding of an integer half: on 19 tiles 9 cells pass (18) and 10 fail
    // (20), while exactly half is accepted.
    if (2 * left > b.Tiles()) Fail(file, entry, "the board after the guided move is more than half full");
}

}  // namespace

// Decodes the text only to check it, and hands back the same text unchanged once each name in
// kShapeNames has a valid record. Records under other keys are not checked here.
std::string LoadTutorial(const std::string& text, const std::string& file, const Field& catalogue) {
    GameProperties records;
    SaveProgressManager reader(records);
    DecodeReport report;
    try {
        report = reader.DecodeText(text);
    } catch (const std::exception& e) {
        // Decoding errors leave as SceneDataError too, with the file's name in front.
        Fail(file, "document", e.what());
    }
    // A partly decoded document is refused as well, naming just its first problem.
    if (!report.Whole()) Fail(file, "document", report.problems.front());
    for (std::string_view name : kShapeNames) {
        const std::string key(name);
        auto it = records.find(key);
        if (it == records.end())
            Fail(file, key, "missing: every shape can be chosen before the tutorial is passed");
        const FieldType* layout = nullptr;
        // The first layout of the shape in catalogue order is the one the record is checked
        // against.
        for (const FieldType& f : catalogue.fields)
            if (ShapeName(f.shape) == key) {
                layout = &f;
                break;
            }
        if (!layout) Fail(file, key, "no layout of this shape in the catalogue");
        CheckRecord(it->second, *layout, file, key);
    }
    return text;
}

}  // namespace hexmire
