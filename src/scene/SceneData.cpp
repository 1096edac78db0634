/*
 * Finds the folder of scene data, reads its JSON files and turns them into a SceneData, refusing
 * content that breaks the rules checked here. LoadSceneData drives the work: each file is read
 * whole, parsed and checked, and the catalogue comes before the tutorial because the tutorial is
 * checked against it. Layouts go through CheckLayout as they are parsed, while tweens are tried
 * out on temporary objects and kept as JSON. The first problem found ends the load with a
 * SceneDataError, so a caller gets either a complete SceneData or none. The folder search does not
 * throw for a missing folder; it answers with an empty string, which LoadSceneData turns into the
 * error.
 */
#include "scene/SceneData.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>

#include "board/GenerateField.h"
#include "data/GameConfig.h"
#include "looks/tween/TweenSettings.h"
#include "looks/tween/UITweenPosition.h"
#include "looks/tween/UITweenRectPosition.h"
#include "looks/tween/UITweenScale.h"

namespace hexmire {

using json = nlohmann::json;

namespace {

// The board's maxValue and scoreTime as the scene sets them.
constexpr std::int32_t kExplodingValue = 7;
// LoadSceneData passes this to CheckTweens as the time the merge slide has to outlast.
constexpr float kScoreTime = 0.2f;

// Being noreturn, it lets the checks below go on without an else: after a failed test nothing
// further runs, so a value such as `*shape` may be used directly on the next line.
[[noreturn]] void Fail(const std::string& file, const std::string& entry, const std::string& what) {
    throw SceneDataError(file + ": " + entry + ": " + what);
}

// The whole file, in one read where its size is known: no stream, no buffer copied through.
std::string ReadFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw SceneDataError(path + ": cannot be read");
    std::string text;
    struct stat st {};
    // Falls back to blocks of 4096 bytes when the size is unknown or given as 0, as for files
    // under /proc. A file of 10000 bytes takes one read of 10000 and a second one that returns 0
    // and ends the loop.
    std::size_t want = ::fstat(fd, &st) == 0 && st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 4096;
    bool failed = false;
    for (;;) {
        const std::size_t have = text.size();
        text.resize(have + want);
        const ssize_t got = ::read(fd, text.data() + have, want);
        if (got < 0 && errno == EINTR) {
            // Takes back the room just added: the next round counts text.size() as bytes already
            // read, so leaving it would put a run of zero bytes into the text.
            text.resize(have);
            continue;
        }
        failed = got < 0;
        // Cuts the text to what really arrived, since a read may return less than asked; at the
        // end of the file or on an error the added room goes entirely.
        text.resize(have + (got > 0 ? static_cast<std::size_t>(got) : 0));
        if (got <= 0) break;
        want = 4096;  // past the size it had, or it grew: read on to its end
    }
    ::close(fd);
    // Thrown only here, after the close, so that a failed read does not leave the descriptor open.
    if (failed) throw SceneDataError(path + ": cannot be read");
    return text;
}

json ParseFile(const std::string& dir, const std::string& name) {
    const std::string path = dir + "/" + name;
    const std::string text = ReadFile(path);
    // The `false` turns the parser's exceptions off. Malformed text gives a discarded value
    // instead, which is tested next so that the message can carry the path.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) throw SceneDataError(path + ": is not well-formed JSON");
    if (!doc.is_object()) throw SceneDataError(path + ": the root is not an object");
    return doc;
}

void CheckDoc(const json& doc, const std::string& file) {
    // The note is optional and never stored; it is checked only for its form. An empty list
    // passes, as all_of holds for no elements.
    if (!doc.contains("_doc")) return;
    const json& d = doc["_doc"];
    const bool ok =
        d.is_string() ||
        (d.is_array() && std::all_of(d.begin(), d.end(), [](const json& l) { return l.is_string(); }));
    if (!ok) Fail(file, "_doc", "expected a text or a list of lines");
}

// `entry` and `part` name the vector in a message; joined only when there is one to write.
Vec3 Vector(const json& v, const std::string& file, const std::string& entry, const char* part) {
    // The form is settled before get<float>() below, which would otherwise throw the JSON
    // library's own error, without the file and entry.
    if (!v.is_array() || v.size() != 3 ||
        !std::all_of(v.begin(), v.end(), [](const json& e) { return e.is_number(); }))
        Fail(file, entry + " " + part, "expected [x, y, z]");
    Vec3 out{v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    // Tested after the narrowing, because a number can be fine as a double and still lie beyond
    // the range of a float, 1e39 for example.
    if (!std::isfinite(out.x) || !std::isfinite(out.y) || !std::isfinite(out.z))
        Fail(file, entry + " " + part, "expected finite numbers");
    return out;
}

// The neighbour order of the board, on a bare layout grid.
std::array<std::pair<int, int>, 6> Around(int i, int j) {
    // Rows with even j stand half a tile further right, so their diagonal neighbours are at i and
    // i + 1, those of odd rows at i - 1 and i. Around (1, 4) the diagonals are (1, 5), (1, 3), (2,
    // 5) and (2, 3); around (1, 1) they are (1, 2), (1, 0), (0, 0) and (0, 2). Places off the grid
    // are returned too, so the caller has to test the range.
    const bool even = j % 2 == 0;
    return {{{i + 1, j},
             {i - 1, j},
             {i, j + 1},
             {i, j - 1},
             even ? std::pair{i + 1, j + 1} : std::pair{i - 1, j - 1},
             even ? std::pair{i + 1, j - 1} : std::pair{i - 1, j + 1}}};
}

}  // namespace

std::string FindAssetDir(const AssetSearch& search) {
    namespace fs = std::filesystem;
    if (!search.given.empty()) return search.given;
    if (!search.environment.empty()) return search.environment;
    // A folder counts as found when the catalogue file is in it; the other files are not looked
    // for here. The error_code form makes an unreadable folder a plain "no" instead of an
    // exception.
    auto holds = [](const fs::path& dir) {
        std::error_code ec;
        return fs::is_regular_file(dir / SceneData::kFieldsFile, ec);
    };
    auto canonical = [](const fs::path& p) {
        std::error_code ec;
        // Resolves links and ".." so that two spellings of one folder compare equal below. Parts
        // that do not exist are allowed; if resolving fails, the path is only tidied as text.
        const fs::path c = fs::weakly_canonical(p, ec);
        return ec ? p.lexically_normal() : c;
    };
    // Both remaining candidates are judged from the executable's place, so without it there is
    // nothing left to try.
    if (search.exeDir.empty()) return {};
    const fs::path exe = canonical(search.exeDir);
    if (!search.buildDir.empty() && !search.sourceAssets.empty()) {
        // Inside the build tree: the path of the build folder is a prefix of the executable's.
        const fs::path build = canonical(search.buildDir);
        auto e = exe.begin();
        bool inside = true;
        // Compares whole path parts, not characters: /src/build2/game is not inside /src/build,
        // though the text begins the same. The build folder itself counts as inside.
        for (auto b = build.begin(); b != build.end() && inside; ++b, ++e)
            inside = e != exe.end() && *e == *b;
        if (inside && holds(search.sourceAssets)) return canonical(search.sourceAssets).string();
    }
    if (!search.fromBin.empty()) {
        // With the executable in /usr/bin and ../share/hexmire this is /usr/bin/../share/hexmire,
        // which is returned as /usr/share/hexmire once resolved.
        const fs::path installed = exe / search.fromBin;
        if (holds(installed)) return canonical(installed).string();
    }
    return {};
}

namespace {

// Collects what is known about the running program. A part that cannot be found or was not
// compiled in stays empty, and FindAssetDir skips the candidate that depends on it.
AssetSearch RunningSearch(const std::string& given) {
    AssetSearch s;
    s.given = given;
    // getenv gives null for an unset variable, which must not reach a std::string. A variable set
    // to nothing ends up the same as an unset one.
    if (const char* env = std::getenv("HEXMIRE_ASSET_DIR")) s.environment = env;
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) s.exeDir = exe.parent_path().string();
#ifdef HEXMIRE_BUILD_DIR
    s.buildDir = HEXMIRE_BUILD_DIR;
#endif
#ifdef HEXMIRE_ASSET_DIR
    s.sourceAssets = HEXMIRE_ASSET_DIR;
#endif
#ifdef HEXMIRE_DATA_FROM_BIN
    s.fromBin = HEXMIRE_DATA_FROM_BIN;
#endif
    return s;
}

}  // namespace

std::string FindAssetDir(const std::string& given) {
    return FindAssetDir(RunningSearch(given));
}

// Works on the path as text only, so the folder need not exist: the result is for messages about a
// folder that was not found. When the place is unknown, a general pattern stands in for it.
std::string InstalledAssetDir() {
    const AssetSearch s = RunningSearch({});
    if (s.exeDir.empty() || s.fromBin.empty()) return "<prefix>/share/hexmire";
    return (std::filesystem::path(s.exeDir) / s.fromBin).lexically_normal().string();
}

// Returns the first broken rule as text and leaves it to the caller to add file and entry. The
// order matters: the size and tile checks come first, and the later steps rely on a non-empty grid
// with tiles at (1, 1) and (1, 4).
std::string CheckLayout(const FieldType& f) {
    Grid<std::int32_t> grid;
    try {
        grid = GenerateField::Parse(f.field);
    } catch (const std::invalid_argument& e) {
        return e.what();
    }
    const int w = grid.Width(), h = grid.Height();
    if (w < 1 || h < 1) return "the layout is empty";
    if (w > GameConfig::maxWidth || h > GameConfig::maxHeight)
        return "the layout is " + std::to_string(w) + " x " + std::to_string(h) + " places, more than " +
               std::to_string(GameConfig::maxWidth) + " x " + std::to_string(GameConfig::maxHeight);
    // Tests the range before the grid is read, so the neighbour checks below may ask about places
    // outside the field and get "no tile".
    auto tile = [&](int i, int j) { return grid.InRange(i, j) && grid(i, j) != 0; };
    int tiles = 0;
    for (int i = 0; i < w; ++i)
        for (int j = 0; j < h; ++j) tiles += tile(i, j) ? 1 : 0;
    if (f.cellsToSpawn < 1) return "cellsToSpawn must be at least 1";
    // The board full, the cells left unplaced and a new row all come from the pool.
    const int pool = GameConfig::maxWidth * GameConfig::maxHeight;
    if (tiles + 2 * f.cellsToSpawn > pool)
        return std::to_string(tiles) + " places and twice " + std::to_string(f.cellsToSpawn) +
               " next cells need more than the " + std::to_string(pool) + " cells of the pool";
    // The field must hold at least three full rows of next cells: with 3 cells to spawn, 9 places
    // pass and 8 are refused.
    if (f.cellsToSpawn * 3 > tiles)
        return "too few places for " + std::to_string(f.cellsToSpawn) + " next cells";

    bool inner = false;
    // Leaves out the outermost rows and columns, so a field less than 3 wide or high can never
    // pass. One place with all six neighbours is enough and ends both loops.
    for (int i = 1; i + 1 < w && !inner; ++i)
        for (int j = 1; j + 1 < h && !inner; ++j) {
            if (!tile(i, j)) continue;
            const auto around = Around(i, j);
            inner =
                std::all_of(around.begin(), around.end(), [&](auto p) { return tile(p.first, p.second); });
        }
    if (!inner) return "no place away from the outer rows and columns has tiles on all six sides";

    // A field only 4 high has no (1, 4) and fails here, as tile() is false off the grid. The
    // search below starts by marking (1, 1), so it needs this check first.
    if (!tile(1, 1) || !tile(1, 4)) return "the places (1, 1) and (1, 4) must both have tiles";
    {
        Grid<char> seen(w, h, 0);
        // Breadth first; every place joins the queue at most once.
        std::vector<std::pair<int, int>> queue;
        // No place is queued twice, so room for all tiles is enough and the queue does not move in
        // memory while it grows.
        queue.reserve(static_cast<std::size_t>(tiles));
        queue.push_back({1, 1});
        seen(1, 1) = 1;
        for (std::size_t next = 0; next < queue.size(); ++next) {
            const auto [i, j] = queue[next];
            for (auto [a, b] : Around(i, j))
                if (tile(a, b) && !seen(a, b)) {
                    seen(a, b) = 1;
                    queue.push_back({a, b});
                }
        }
        // Tiles cut off from (1, 1) are allowed elsewhere in the field; only the way to (1, 4) is
        // required.
        if (!seen(1, 4)) return "no way through the field joins (1, 1) and (1, 4)";
    }

    // Written as "not above 0" so that a NaN would fail as well. A negative scale would swap the
    // edges worked out below, and 0 would shrink the board to nothing.
    if (!(f.scale.x > 0) || !(f.scale.y > 0)) return "scale must be positive";
    // Where the board stands on the canvas: tiles are 34 x 38 units around their positions.
    GenerateField g;
    g.currentField = f;
    // The limits start inside out, so the first tile sets all four. There is at least one, as (1,
    // 1) has been checked.
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    for (int i = 0; i < w; ++i)
        for (int j = 0; j < h; ++j) {
            if (!tile(i, j)) continue;
            // The start position is scaled along with the tile offsets, so the board grows from
            // the canvas centre. With scale 0.5, a tile at x 100 before scaling has its centre at
            // 50 and its edges at 41.5 and 58.5.
            const float x =
                (f.startPosition.x + static_cast<float>(g.sizeW * i + (j % 2 == 0 ? g.sizeW / 2 : 0))) *
                f.scale.x;
            const float y = (f.startPosition.y + static_cast<float>(g.sizeH * j)) * f.scale.y;
            left = std::min(left, x - 17 * f.scale.x);
            right = std::max(right, x + 17 * f.scale.x);
            bottom = std::min(bottom, y - 19 * f.scale.y);
            top = std::max(top, y + 19 * f.scale.y);
        }
    // Lets a board stick out by up to half a pixel on each side: a right edge at 250.4 passes, one
    // at 250.6 does not.
    const float slack = 0.5f;
    // Written only for a layout that fails: formatting it is most of the check's work.
    const auto where = [&] {
        std::ostringstream out;
        out << "the board spans x " << left << " .. " << right << ", y " << bottom << " .. " << top;
        return out.str();
    };
    if (left < PlayArea::kLeft - slack || right > PlayArea::kRight + slack ||
        bottom < PlayArea::kBottom - slack || top > PlayArea::kTop + slack)
        return where() + ", outside the play area x " + std::to_string(static_cast<int>(PlayArea::kLeft)) +
               " .. " + std::to_string(static_cast<int>(PlayArea::kRight)) + ", y " +
               std::to_string(static_cast<int>(PlayArea::kBottom)) + " .. " +
               std::to_string(static_cast<int>(PlayArea::kTop));
    // The play area is 500 wide and 620 high. The larger share decides, so a tall narrow board may
    // pass: 300 x 500 fills 0.6 of the width but about 0.81 of the height, above the 0.8 needed.
    const float fillW = (right - left) / (PlayArea::kRight - PlayArea::kLeft);
    const float fillH = (top - bottom) / (PlayArea::kTop - PlayArea::kBottom);
    if (std::max(fillW, fillH) < PlayArea::kMinFill)
        return where() + ": too small for the play area (raise its scale)";
    return {};
}

Field ParseCatalogue(const json& doc, const std::string& file) {
    CheckDoc(doc, file);
    // Unknown names are errors, so a misspelt entry is reported instead of being silently ignored.
    for (const auto& [k, v] : doc.items())
        if (k != "_doc" && k != "fields") Fail(file, k, "unknown entry");
    // The presence test has to come first: reading a missing key of a const JSON object with [] is
    // undefined behaviour.
    if (!doc.contains("fields") || !doc["fields"].is_array() || doc["fields"].empty())
        Fail(file, "fields", "expected a non-empty list of field layouts");
    Field out;
    std::set<Shape> shapes;
    const json& list = doc["fields"];
    for (std::size_t k = 0; k < list.size(); ++k) {
        const json& e = list[k];
        std::string entry = "fields[" + std::to_string(k) + "]";
        if (!e.is_object()) Fail(file, entry, "expected an object");
        // Once the name is known to be text it joins the entry, so later messages name both index
        // and layout, as in fields[2] "Ring".
        if (e.contains("name") && e["name"].is_string())
            entry += " \"" + e["name"].get_ref<const std::string&>() + "\"";
        FieldType f;
        static const std::set<std::string> known{"_doc",
                                                 "name",
                                                 "shape",
                                                 "openState",
                                                 "field",
                                                 "startPosition",
                                                 "nextCellStartPosition",
                                                 "scale",
                                                 "fieldView",
                                                 "cellsToSpawn"};
        for (const auto& [key, v] : e.items())
            if (!known.count(key)) Fail(file, entry, "unknown entry \"" + key + "\"");
        // Reported before any of these is read with [] below. Only "_doc", "openState" and
        // "fieldView" may be left out.
        for (const char* required :
             {"name", "shape", "field", "startPosition", "nextCellStartPosition", "scale", "cellsToSpawn"})
            if (!e.contains(required)) Fail(file, entry, std::string("\"") + required + "\" is missing");
        if (!e["name"].is_string() || e["name"].get_ref<const std::string&>().empty())
            Fail(file, entry, "\"name\" must be a text");
        f.name = e["name"].get_ref<const std::string&>();
        const auto shape =
            e["shape"].is_string() ? ShapeFromName(e["shape"].get_ref<const std::string&>()) : std::nullopt;
        if (!shape)
            Fail(file, entry,
                 "\"shape\" must be one of Hexagon, Rectangle, Square, Triangle, Cross, CustomField_1 .. "
                 "CustomField_6");
        f.shape = *shape;
        // When it is absent, the state keeps the default that FieldType gives it.
        if (e.contains("openState")) {
            const auto st = e["openState"].is_string()
                                ? OpenStateFromName(e["openState"].get_ref<const std::string&>())
                                : std::nullopt;
            if (!st) Fail(file, entry, "\"openState\" must be Open, Locked or Tutorial");
            f.openState = *st;
        }
        const json& lines = e["field"];
        if (!lines.is_array() || lines.empty() ||
            !std::all_of(lines.begin(), lines.end(), [](const json& l) { return l.is_string(); }))
            Fail(file, entry, "\"field\" must be a list of lines, one per column");
        // Joins the lines into the single text that GenerateField::Parse takes, with a line break
        // after every one, the last included.
        for (const auto& l : lines) {
            f.field += l.get_ref<const std::string&>();
            f.field += '\n';
        }
        f.startPosition = Vector(e["startPosition"], file, entry, "startPosition");
        f.nextCellStartPosition = Vector(e["nextCellStartPosition"], file, entry, "nextCellStartPosition");
        f.scale = Vector(e["scale"], file, entry, "scale");
        if (e.contains("fieldView")) {
            if (!e["fieldView"].is_string()) Fail(file, entry, "\"fieldView\" must be a picture id");
            f.fieldView = e["fieldView"].get_ref<const std::string&>();
        }
        // A number written as 3.0 counts as a fraction in the JSON library and is refused; it has
        // to be written as 3.
        if (!e["cellsToSpawn"].is_number_integer())
            Fail(file, entry, "\"cellsToSpawn\" must be a whole number");
        f.cellsToSpawn = e["cellsToSpawn"].get<std::int32_t>();
        if (const std::string problem = CheckLayout(f); !problem.empty()) Fail(file, entry, problem);
        // The set is used only to find missing shapes. Two layouts of one shape are both kept in
        // the catalogue, in file order.
        shapes.insert(f.shape);
        out.fields.push_back(std::move(f));
    }
    // Treats the index of a name as the Shape value, so kShapeNames must stay in the order of the
    // enum.
    for (std::size_t s = 0; s < kShapeNames.size(); ++s)
        if (!shapes.count(static_cast<Shape>(s)))
            Fail(file, "fields", "no layout for the shape " + std::string(kShapeNames[s]));
    return out;
}

void ParseValues(const json& doc, const std::string& file, SceneData& out) {
    CheckDoc(doc, file);
    for (const auto& [k, v] : doc.items())
        if (k != "_doc" && k != "values" && k != "probabilities") Fail(file, k, "unknown entry");
    if (!doc.contains("values") || !doc["values"].is_array())
        Fail(file, "values", "expected a list of whole numbers");
    if (!doc.contains("probabilities") || !doc["probabilities"].is_array())
        Fail(file, "probabilities", "expected a list of weights");
    const json& vals = doc["values"];
    const json& probs = doc["probabilities"];
    // Both lists are built here and handed to `out` only at the end, so a failed check leaves
    // `out` as it was.
    std::vector<std::int32_t> values;
    std::vector<float> weights;
    for (std::size_t k = 0; k < vals.size(); ++k) {
        const std::string entry = "values[" + std::to_string(k) + "]";
        if (!vals[k].is_number_integer()) Fail(file, entry, "expected a whole number");
        // Read in 64 bits so that the range test sees the number as written: 3000000000 is refused
        // here instead of being cut down to 32 bits first.
        const auto v = vals[k].get<std::int64_t>();
        if (v < 1 || v > 1000000) Fail(file, entry, "a cell value must be a positive number");
        // Strictly increasing, so a repeated value fails too: 1, 2, 2 is refused at values[2].
        if (!values.empty() && v <= values.back()) Fail(file, entry, "values must increase");
        values.push_back(static_cast<std::int32_t>(v));
    }
    // A new game draws from the first two values and raises the range from the third on.
    if (values.size() < 3) Fail(file, "values", "at least three values are needed");
    // The merge of the highest value explodes instead of rising; it has to be reachable.
    if (std::find(values.begin(), values.end(), kExplodingValue) == values.end())
        Fail(file, "values",
             "the value " + std::to_string(kExplodingValue) + " (whose merge explodes) must be listed");
    // Weights belong to values by position, hence the equal counts. They need not add up to 1.
    if (probs.size() != values.size())
        Fail(file, "probabilities", "expected one weight per value (" + std::to_string(values.size()) + ")");
    for (std::size_t k = 0; k < probs.size(); ++k) {
        const std::string entry = "probabilities[" + std::to_string(k) + "]";
        if (!probs[k].is_number()) Fail(file, entry, "expected a number");
        const double p = probs[k].get<double>();
        if (!std::isfinite(p) || p < 0) Fail(file, entry, "a weight must be a number of 0 or more");
        weights.push_back(static_cast<float>(p));
    }
    // Both indexes exist, since there are at least three values and as many weights. The test uses
    // the stored floats, so a weight as tiny as 1e-50 already counts as 0.
    if (!(weights[0] + weights[1] > 0))
        Fail(file, "probabilities", "the first two weights must not both be 0");
    out.values = std::move(values);
    out.probabilities = std::move(weights);
}

namespace {

// The tweens of the screens: the pop-up slide is started by the screens and must end, the
// floating coins and the combo banner start by themselves and end, the hand hint never ends.
void CheckScreenTweens(const json& doc, const std::string& file) {
    // All four names are checked for presence before `apply` reads them from the const document.
    for (const char* name :
         {SceneData::kPopupSlide, SceneData::kCoinFloat, SceneData::kComboBanner, SceneData::kHandHint})
        if (!doc.contains(name)) Fail(file, name, "missing");
    // Any error from the settings is thrown again with the file and the tween's name in front.
    auto apply = [&](UITweenBase& tween, const char* name) {
        try {
            ApplyTweenSettings(tween, doc[name]);
        } catch (const std::exception& e) {
            Fail(file, name, e.what());
        }
    };
    // Temporary tweens: they take the settings to show that these are accepted, and the rules
    // below are tested on the resulting fields rather than on the JSON.
    UITweenRectPosition slide, banner;
    UITweenPosition coins;
    UITweenScale hand;
    apply(slide, SceneData::kPopupSlide);
    apply(coins, SceneData::kCoinFloat);
    apply(banner, SceneData::kComboBanner);
    apply(hand, SceneData::kHandHint);
    if (slide.playMode != UITweenBase::PlayMode::ONCE || slide.beginPlay != UITweenBase::BeginPlay::ON_CALL)
        Fail(file, SceneData::kPopupSlide, "the pop-up slide is played by the screens: ONCE and ON_CALL");
    if (slide.local)
        Fail(file, SceneData::kPopupSlide,
             "the pop-up slide works on absolute positions: \"local\" must be false");
    // The two share one rule, so they are tested through their common base class.
    for (const auto& [name, tween] : {std::pair<const char*, UITweenBase*>{SceneData::kCoinFloat, &coins},
                                      std::pair<const char*, UITweenBase*>{SceneData::kComboBanner, &banner}})
        if (tween->playMode != UITweenBase::PlayMode::ONCE ||
            tween->beginPlay != UITweenBase::BeginPlay::ON_ENABLE_FORWARD)
            Fail(file, name, "it starts by itself when shown and ends: ONCE and ON_ENABLE_FORWARD");
    if (hand.playMode == UITweenBase::PlayMode::ONCE ||
        hand.beginPlay != UITweenBase::BeginPlay::ON_ENABLE_FORWARD)
        Fail(file, SceneData::kHandHint,
             "the hand moves while it is shown: LOOP or PING_PONG, ON_ENABLE_FORWARD");
}

}  // namespace

void CheckTweens(const json& doc, const std::string& file, float scoreTime) {
    CheckDoc(doc, file);
    // The names with dots are plain keys of the root object, so "cell.spawn" is one key and not a
    // path into a nested object.
    const std::set<std::string> known{"_doc",
                                      SceneData::kCellSpawn,
                                      SceneData::kCellClick,
                                      SceneData::kCellMerge,
                                      SceneData::kExplosion,
                                      SceneData::kPopupSlide,
                                      SceneData::kCoinFloat,
                                      SceneData::kComboBanner,
                                      SceneData::kHandHint};
    for (const auto& [k, v] : doc.items())
        if (!known.count(k)) Fail(file, k, "unknown entry");
    for (const char* name :
         {SceneData::kCellSpawn, SceneData::kCellClick, SceneData::kCellMerge, SceneData::kExplosion})
        if (!doc.contains(name)) Fail(file, name, "missing");
    // Takes the tween as `auto&` because it serves both scale and position tweens, each passed on
    // with its own type.
    auto apply = [&](auto& tween, const char* name) {
        try {
            ApplyTweenSettings(tween, doc[name]);
        } catch (const std::exception& e) {
            Fail(file, name, e.what());
        }
    };
    UITweenScale spawn, click;
    UITweenRectPosition merge, shake;
    apply(spawn, SceneData::kCellSpawn);
    apply(click, SceneData::kCellClick);
    apply(merge, SceneData::kCellMerge);
    apply(shake, SceneData::kExplosion);
    if (spawn.playMode != UITweenBase::PlayMode::ONCE || click.playMode != UITweenBase::PlayMode::ONCE ||
        merge.playMode != UITweenBase::PlayMode::ONCE || shake.playMode != UITweenBase::PlayMode::ONCE)
        Fail(file, "playMode", "the cell and explosion tweens must play ONCE: the rules wait for their end");
    if (!(spawn.from == Vec3{0, 0, 0}) || !(spawn.to == Vec3{1, 1, 1}))
        Fail(file, SceneData::kCellSpawn, "the spawn grow must run from [0, 0, 0] to [1, 1, 1]");
    if (merge.local)
        Fail(file, SceneData::kCellMerge,
             "the merge slide works on absolute positions: \"local\" must be false");
    if (!merge.autoClearCallbacks) Fail(file, SceneData::kCellMerge, "\"autoClearCallbacks\" must stay true");
    // A slide exactly as long as the count-up is refused too; it has to be longer.
    if (!(merge.duration > scoreTime))
        Fail(file, SceneData::kCellMerge,
             "the slide must last longer than the score count-up (" + std::to_string(scoreTime) + " s)");
    if (spawn.beginPlay != UITweenBase::BeginPlay::ON_CALL ||
        click.beginPlay != UITweenBase::BeginPlay::ON_CALL ||
        merge.beginPlay != UITweenBase::BeginPlay::ON_CALL)
        Fail(file, "beginPlay", "the cell tweens are started by the board: \"beginPlay\" must be ON_CALL");
    // Unlike the three cell tweens above, which wait for a call, this one must run as soon as it
    // is enabled.
    if (shake.beginPlay != UITweenBase::BeginPlay::ON_ENABLE_FORWARD)
        Fail(file, SceneData::kExplosion,
             "the shake starts by itself: \"beginPlay\" must be ON_ENABLE_FORWARD");
    // The screens' names were only accepted as known above; whether they are present and fit for
    // use is checked here.
    CheckScreenTweens(doc, file);
}

SceneData LoadSceneData(const std::string& dir) {
    // An empty folder name is how FindAssetDir says that no candidate was found. A wrong folder
    // that was named outright gets past this and fails at its first file, with the path in the
    // message.
    if (dir.empty())
        throw SceneDataError("no scene data folder found (looked for " + std::string(SceneData::kFieldsFile) +
                             " in " + InstalledAssetDir() +
                             "); name one with --asset-dir DIR or HEXMIRE_ASSET_DIR");
    SceneData out;
    out.dir = dir;
    const std::string fields = dir + "/" + SceneData::kFieldsFile;
    const std::string values = dir + "/" + SceneData::kValuesFile;
    const std::string tweens = dir + "/" + SceneData::kTweensFile;
    out.catalogue = ParseCatalogue(ParseFile(dir, SceneData::kFieldsFile), fields);
    ParseValues(ParseFile(dir, SceneData::kValuesFile), values, out);
    // Kept as JSON, since CheckTweens only tries the settings out and stores nothing.
    out.tweens = ParseFile(dir, SceneData::kTweensFile);
    CheckTweens(out.tweens, tweens, kScoreTime);
    const std::string tutorial = dir + "/" + SceneData::kTutorialFile;
    // Comes last because it needs the finished catalogue. The file is handed over as raw text, not
    // through ParseFile, as LoadTutorial does its own checking.
    out.tutorial = LoadTutorial(ReadFile(tutorial), tutorial, out.catalogue);
    return out;
}

}  // namespace hexmire
