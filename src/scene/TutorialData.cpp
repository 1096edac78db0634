// The tutorial game of the scene data: a saved-game document with one record per shape,
// each of which must let the guided move (1, 1) -> (1, 4) reach its tile and merge there.
#include <string>
#include <vector>

#include "board/Grid.h"
#include "board/HexGrid.h"
#include "data/SaveProgressManager.h"
#include "scene/SceneData.h"

namespace hexmire {

namespace {

// A layout read from its text: i picks the line and j the character in it, so width counts lines
// and height counts characters.
struct Board {
    int width = 0, height = 0;
    std::vector<std::string> lines;
    // A place off the board has no tile, nor has one past the end of a line shorter than the
    // first. Inside a line anything but '0' counts as a tile.
    bool Tile(int i, int j) const {
        if (i < 0 || j < 0 || i >= width || j >= height) return false;
        const std::string& line = lines[static_cast<std::size_t>(i)];
        return static_cast<std::size_t>(j) < line.size() && line[static_cast<std::size_t>(j)] != '0';
    }
    int Tiles() const {
        int n = 0;
        for (int i = 0; i < width; ++i)
            for (int j = 0; j < height; ++j) n += Tile(i, j) ? 1 : 0;
        return n;
    }
};

Board ParseBoard(const std::string& text) {
    Board b;
    std::size_t start = 0;
    // The loop goes one step past the end so that a last line without a line break is closed too.
    // Empty pieces are dropped, which covers blank lines and the gap inside "\r\n": "011\r\n110"
    // gives two lines, width 2 and height 3.
    for (std::size_t k = 0; k <= text.size(); ++k) {
        if (k < text.size() && text[k] != '\n' && text[k] != '\r') continue;
        if (k > start) b.lines.emplace_back(text, start, k - start);
        start = k + 1;
    }
    b.width = static_cast<int>(b.lines.size());
    // The first line sets the height; what a longer line holds beyond it is cut off by Tile.
    b.height = b.lines.empty() ? 0 : static_cast<int>(b.lines.front().size());
    return b;
}

// It does not return, so the code after a failed check may rely on what was checked.
[[noreturn]] void Fail(const std::string& file, const std::string& entry, const std::string& what) {
    throw SceneDataError(file + ": " + entry + ": " + what);
}

// Plays the guided move on a grid of the record's values and throws at the first rule broken. The
// order matters, as later checks index the grid with places that earlier ones have proved.
void CheckRecord(const SaveProgress& record, const FieldType& layout, const std::string& file,
                 const std::string& entry) {
    const Board b = ParseBoard(layout.field);
    if (record.cells.empty() || record.nextCells.empty())
        Fail(file, entry, "the tutorial needs cells and next cells (an empty record starts a fresh board)");
    // The cells' values by place, 0 where there is none (every value stored is positive).
    Grid<int> cells(b.width, b.height, 0);
    for (const CellProperties& c : record.cells) {
        // This comes before the grid is touched: a place with a tile is also within the grid's
        // range.
        if (!b.Tile(c.i, c.j))
            Fail(file, entry,
                 "the cell at (" + std::to_string(c.i) + ", " + std::to_string(c.j) +
                     ") has no tile under it");
        if (cells(c.i, c.j) != 0)
            Fail(file, entry, "two cells at (" + std::to_string(c.i) + ", " + std::to_string(c.j) + ")");
        // A stored 0 would read as a free place, hiding both the cell and a second one on it.
        if (c.value < 1) Fail(file, entry, "cell values must be positive");
        cells(c.i, c.j) = c.value;
    }
    if (static_cast<int>(record.nextCells.size()) != layout.cellsToSpawn)
        Fail(file, entry,
             "\"next\" must hold the layout's cellsToSpawn (" + std::to_string(layout.cellsToSpawn) +
                 ") values");
    const Coords from(1, 1), to(1, 4);
    const auto valueAt = [&cells](int i, int j) { return cells.InRange(i, j) ? cells(i, j) : 0; };
    if (valueAt(from.i, from.j) == 0) Fail(file, entry, "no cell at (1, 1) for the guided move");
    if (!b.Tile(to.i, to.j) || valueAt(to.i, to.j) != 0) Fail(file, entry, "the tile at (1, 4) must be free");
    // The check above found a value here, so the place is in range and can be read directly.
    const int value = cells(from.i, from.j);
    // The way and the group, as the board finds them.
    const auto passable = [&](int i, int j) { return b.Tile(i, j) && valueAt(i, j) == 0; };
    HexGrid::PlaceList way;
    if (!HexGrid::FindWay(b.width, b.height, from, to, passable, way))
        Fail(file, entry, "the cell at (1, 1) has no way to (1, 4)");
    // The start is emptied before the group is gathered, or the moved cell could be counted at
    // both ends.
    cells(from.i, from.j) = 0;
    cells(to.i, to.j) = value;
    HexGrid::PlaceMarks used(b.width, b.height);
    HexGrid::PlaceList group;
    HexGrid::Group(b.width, b.height, to, value, valueAt, used, group);
    if (group.size() < 4) Fail(file, entry, "the guided move does not complete a group of 4");
    // The merged group leaves one cell behind: 9 cells with a group of 4 leave 6. That passes on
    // 12 tiles, as 12 is not more than 12, and fails on 11.
    const int left = static_cast<int>(record.cells.size()) - static_cast<int>(group.size()) + 1;
    if (2 * left > b.Tiles()) Fail(file, entry, "the board after the guided move is more than half full");
}

}  // namespace

// Decoding serves the checks alone: the caller gets the text back unchanged. Errors of the decoder
// are thrown again as SceneDataError with the file's name, and a partly readable document is
// refused with its first problem.
std::string LoadTutorial(const std::string& text, const std::string& file, const Field& catalogue) {
    GameProperties records;
    SaveProgressManager reader(records);
    DecodeReport report;
    try {
        report = reader.DecodeText(text);
    } catch (const std::exception& e) {
        Fail(file, "document", e.what());
    }
    if (!report.Whole()) Fail(file, "document", report.problems.front());
    for (std::string_view name : kShapeNames) {
        const std::string key(name);
        auto it = records.find(key);
        if (it == records.end())
            Fail(file, key, "missing: every shape can be chosen before the tutorial is passed");
        const FieldType* layout = nullptr;
        // The first layout of the shape is the one checked against; later ones of the same shape
        // are not looked at.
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
