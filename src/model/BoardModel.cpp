/*
 * Plays the rules of a hexagonal merging board on plain grids. A move carries a cell along a free
 * way and runs the merge chain where it lands; when nothing merges, the waiting row is spawned,
 * each new cell may start a chain of its own, and another row is drawn. The methods share the
 * value grid, the cell count, the draw range and the two queues of upcoming values. The count is
 * kept by hand beside the grid, so code that fills or empties a place must adjust it too, and
 * merges do so before the grid changes.
 */
#include "model/BoardModel.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "base/Log.h"
#include "base/Random.h"
#include "model/Probabilities.h"

namespace hexmire {

// ------------------------------------------------------------------ the field

void BoardModel::Lay(const Grid<std::int32_t>& layout) {
    tiles = Grid<std::uint8_t>(layout.Width(), layout.Height(), 0);
    values = Grid<std::int32_t>(layout.Width(), layout.Height(), 0);
    // Recounted from zero because Full() compares the cell count with it.
    fieldCells = 0;
    for (std::int32_t i = 0; i < layout.Width(); ++i)
        for (std::int32_t j = 0; j < layout.Height(); ++j)
            if (layout(i, j) != 0) {
                tiles(i, j) = 1;
                ++fieldCells;
            }
}

// ------------------------------------------------------------------ the range and the values

void BoardModel::SetRange(std::int32_t count) {
    if (count < 0) return;
    range = count;
    // Cut to the shorter of the two lists, so values and weights stay paired. The range itself
    // keeps the full count even when fewer entries exist.
    const auto n =
        std::min(static_cast<std::size_t>(count), std::min(rules.values.size(), rules.weights.size()));
    drawValues.assign(rules.values.begin(), rules.values.begin() + static_cast<std::ptrdiff_t>(n));
    drawWeights.assign(rules.weights.begin(), rules.weights.begin() + static_cast<std::ptrdiff_t>(n));
}

bool BoardModel::Widen(std::int32_t value) {
    const auto& all = rules.values;
    if (range < 0 || static_cast<std::size_t>(range) >= all.size()) return false;
    // The value is compared with the first one outside the range. With values 1 to 7 and a range
    // of 3 that is 4: a 4 changes nothing, while a 5 or a 7 widens the range to 4, one step
    // however large the value.
    if (!(all[static_cast<std::size_t>(range)] < value && value <= all.back())) return false;
    SetRange(range + 1);
    return true;
}

void BoardModel::SetValue(Coords at, std::int32_t value) {
    // The range may grow here, but cellsOnField does not change; callers that fill an empty place
    // count it themselves.
    Widen(value);
    values(at.i, at.j) = value;
}

void BoardModel::SetNext(const std::vector<std::int32_t>& row) {
    next.clear();
    for (std::int32_t v : row) {
        Widen(v);
        next.push_back(v);
    }
}

// ------------------------------------------------------------------ the way and the move

std::vector<Coords> BoardModel::FindWay(Coords from, Coords to) const {
    HexGrid::PlaceList way;
    HexGrid::FindWay(
        Width(), Height(), from, to, [this](std::int32_t i, std::int32_t j) { return Free(i, j); }, way);
    return {way.begin(), way.end()};
}

MoveOutcome BoardModel::Move(Coords from, Coords to) {
    MoveOutcome out;
    out.from = from;
    out.to = to;
    out.accepted = ValueAt(from.i, from.j) != 0 && Free(to.i, to.j);
    if (!out.accepted) return out;
    out.way = FindWay(from, to);
    // Accepted with an empty way is what Blocked() reports; the board has not been touched at this
    // point.
    if (out.way.empty()) return out;
    values(to.i, to.j) = values(from.i, from.j);
    values(from.i, from.j) = 0;
    return out;
}

MoveOutcome BoardModel::PlayMove(Coords from, Coords to) {
    MoveOutcome out = Move(from, to);
    if (!out.accepted || out.way.empty()) return out;
    out.merges = MergeChain(to);
    // A move that merges spawns nothing, so the waiting row stays for a later move.
    if (out.merges.empty()) Spawn(out);
    return out;
}

// ------------------------------------------------------------------ merging

std::vector<Coords> BoardModel::GroupAt(Coords at) const {
    const std::int32_t v = ValueAt(at.i, at.j);
    if (v == 0) return {};
    HexGrid::PlaceMarks used(Width(), Height());
    HexGrid::PlaceList group;
    HexGrid::Group(
        Width(), Height(), at, v, [this](std::int32_t a, std::int32_t b) { return values(a, b); }, used,
        group);
    return {group.begin(), group.end()};
}

std::optional<MergeGroup> BoardModel::StartMerge(Coords at) {
    std::vector<Coords> places = GroupAt(at);
    const auto size = static_cast<std::int32_t>(places.size());
    // The size is tested before the count is touched, so a group that is too small leaves the
    // board as it was.
    if (places.empty() || !rules.Merges(size)) return std::nullopt;
    // The gathering cell stays counted. Five cells with a groupSize of 4 lower the count by 4 and
    // pay 5 - 4 + 1 = 2 coins. Their values remain on the grid until EndMerge, so between the two
    // calls the count runs ahead of the grid.
    cellsOnField -= size - 1;
    MergeGroup group;
    group.value = ValueAt(at.i, at.j);
    group.coins = rules.CoinsFor(size);
    group.places = std::move(places);
    return group;
}

MergeStep BoardModel::EndMerge(const MergeGroup& group) {
    MergeStep step;
    step.group = group;
    // Place 0 is the gathering place and keeps its value for now. The count is not lowered again,
    // since StartMerge already did that.
    for (std::size_t k = 1; k < group.places.size(); ++k) values(group.places[k].i, group.places[k].j) = 0;
    const Coords centre = group.At();
    const std::int32_t v = values(centre.i, centre.j);
    // The score is the value before the rise: merging 3s adds 3, whatever the size of the group.
    step.score = v;
    if (v == rules.maxValue) {
        // The centre still holds its value here, so ClearPlaces takes it off the count along with
        // any neighbours that hold cells.
        step.exploded = Explode(centre);
    } else {
        SetValue(centre, v + 1);
        step.newValue = v + 1;
    }
    return step;
}

std::vector<MergeStep> BoardModel::FinishChain(const MergeGroup& started) {
    std::vector<MergeStep> chain;
    MergeGroup group = started;
    while (true) {
        MergeStep step = EndMerge(group);
        step.combo = !chain.empty();
        // Read before the step is moved into the chain. A newValue of 0 marks an explosion, which
        // empties the gathering place and so ends the chain.
        const bool rose = step.newValue != 0;
        chain.push_back(std::move(step));
        if (!rose) break;
        // The raised cell may now touch enough equals to merge again: four 2s become a 3, and
        // three 3s beside it make the next group.
        std::optional<MergeGroup> following = StartMerge(group.At());
        if (!following) break;
        group = std::move(*following);
    }
    return chain;
}

std::vector<MergeStep> BoardModel::MergeChain(Coords at) {
    std::optional<MergeGroup> group = StartMerge(at);
    if (!group) return {};
    return FinishChain(*group);
}

// ------------------------------------------------------------------ clearing

void BoardModel::ClearPlaces(const std::vector<Coords>& places) {
    for (const Coords& p : places) {
        // Skipping empty places keeps the count right when a place has no cell or is listed twice.
        if (values(p.i, p.j) == 0) continue;
        values(p.i, p.j) = 0;
        --cellsOnField;
    }
}

std::vector<Coords> BoardModel::Explode(Coords centre) {
    std::vector<Coords> places{centre};
    for (const Coords& n : Neighbours(centre))
        if (HasTile(n.i, n.j)) places.push_back(n);
    ClearPlaces(places);
    return places;
}

// ------------------------------------------------------------------ spawning

std::vector<std::int32_t> BoardModel::DrawRow() const {
    if (drawValues.empty()) {
        // No range yet (a resumed board of only the smallest values): draw from the range a
        // new game starts with.
        const auto n = std::min<std::size_t>(2, std::min(rules.values.size(), rules.weights.size()));
        return Probabilities::GetRandomValues(
            std::vector<std::int32_t>(rules.values.begin(),
                                      rules.values.begin() + static_cast<std::ptrdiff_t>(n)),
            std::vector<float>(rules.weights.begin(), rules.weights.begin() + static_cast<std::ptrdiff_t>(n)),
            spawnCount);
    }
    return Probabilities::GetRandomValues(drawValues, drawWeights, spawnCount);
}

void BoardModel::TakeRow() {
    // Appended behind whatever an earlier spawning left unplaced when the board filled up, so
    // those older cells go first.
    toSpawn.insert(toSpawn.end(), next.begin(), next.end());
    next.clear();
}

Coords BoardModel::DrawSpawnPlace() const {
    bool any = false;
    for (std::int32_t i = 0; i < Width() && !any; ++i)
        for (std::int32_t j = 0; j < Height() && !any; ++j) any = Free(i, j);
    // The random draw below repeats until it hits a free place and would never end without one,
    // hence the scan beforehand.
    if (!any) throw std::logic_error("a spawning on a board without a free place");
    while (true) {
        const std::int32_t i = Random::Range(0, Width());
        const std::int32_t j = Random::Range(0, Height());
        if (Free(i, j)) return {i, j};
    }
}

std::int32_t BoardModel::PlaceNext(Coords at) {
    if (toSpawn.empty()) throw std::logic_error("no cell left to place");
    const std::int32_t v = toSpawn.front();
    toSpawn.erase(toSpawn.begin());
    // Written without SetValue: a value that came through SetNext has already had its chance to
    // widen the range.
    values(at.i, at.j) = v;
    ++cellsOnField;
    return v;
}

void BoardModel::Spawn(MoveOutcome& outcome) {
    TakeRow();
    // Taken before the loop because PlaceNext shrinks the queue as it goes.
    auto count = static_cast<std::int32_t>(toSpawn.size());
    while (count > 0) {
        SpawnedCell cell;
        cell.at = DrawSpawnPlace();
        cell.value = PlaceNext(cell.at);
        cell.merges = MergeChain(cell.at);
        outcome.spawned.push_back(std::move(cell));
        --count;
        // Tested after the chain, since a cell that takes the last place may complete a group and
        // free others, letting the spawning continue.
        if (Full()) {
            // The cells left over are never placed.
            outcome.full = true;
            count = 0;
        }
    }
    // Drawn after all the chains, so a range widened by their merges already counts. A row is
    // drawn even when the board is full.
    SetNext(DrawRow());
    outcome.nextRow.assign(next.begin(), next.end());
}

// ------------------------------------------------------------------ the bonuses

std::vector<Coords> BoardModel::Hammer(std::int32_t count) {
    std::vector<Coords> cleared;
    // Starts at the largest listed value, so cells within the list can be cleared at once,
    // whatever their value.
    std::int32_t threshold =
        rules.values.empty() ? std::numeric_limits<std::int32_t>::max() : rules.values.back();
    // The cells really on the grid, so that a miscount can never keep the draw going.
    std::int32_t onGrid = 0;
    for (std::int32_t i = 0; i < Width(); ++i)
        for (std::int32_t j = 0; j < Height(); ++j)
            if (values(i, j) != 0) ++onGrid;
    while (count > 0) {
        // The hammer never clears the last cell on the board.
        if (cellsOnField < 2 || onGrid < 2) break;
        const std::int32_t i = Random::Range(0, Width());
        const std::int32_t j = Random::Range(0, Height());
        const std::int32_t v = values(i, j);
        // An empty place costs nothing: the draw repeats without lowering count.
        if (v == 0) continue;
        if (v <= threshold) {
            values(i, j) = 0;
            cleared.emplace_back(i, j);
            --cellsOnField;
            --onGrid;
            --count;
            continue;
        }
        // Every cell above the threshold: the board's smallest value becomes the threshold.
        std::int32_t smallest = std::numeric_limits<std::int32_t>::max();
        for (std::int32_t a = 0; a < Width(); ++a)
            for (std::int32_t b = 0; b < Height(); ++b)
                if (values(a, b) != 0) smallest = std::min(smallest, values(a, b));
        // If the list ends at 7 and the board holds only 8s and 9s, drawing either raises the
        // threshold to 8. From then on 8s are cleared and 9s passed over until no 8 is left, when
        // the next draw raises it to 9.
        if (smallest > threshold) threshold = smallest;
    }
    return cleared;
}

std::vector<Coords> BoardModel::SecondChancePlaces() const {
    // The centre is chosen among the places that qualify, each as likely as the others;
    // drawing places until one qualifies would never end on a field that has none.
    std::vector<Coords> qualifying;
    // Places on the border are left out, as they lack neighbours on some side.
    for (std::int32_t i = 1; i < Width() - 1; ++i) {
        for (std::int32_t j = 1; j < Height() - 1; ++j) {
            if (values(i, j) == 0 || !tiles(i, j)) continue;
            const HexGrid::Near near = Neighbours(Coords(i, j));
            const bool surrounded =
                near.size() == 6 &&
                std::all_of(near.begin(), near.end(), [this](const Coords& n) { return HasTile(n.i, n.j); });
            if (surrounded) qualifying.emplace_back(i, j);
        }
    }
    std::vector<Coords> places;
    if (!qualifying.empty()) {
        const Coords centre =
            qualifying[static_cast<std::size_t>(Random::Range(0, static_cast<int>(qualifying.size())))];
        places.push_back(centre);
        for (const Coords& n : Neighbours(centre)) places.push_back(n);
        return places;
    }
    // No place qualifies: clear around the cell with the most tiles beside it.
    int best = -1;
    Coords centre;
    for (std::int32_t i = 0; i < Width(); ++i) {
        for (std::int32_t j = 0; j < Height(); ++j) {
            if (values(i, j) == 0) continue;
            int near = 0;
            for (const Coords& n : Neighbours(Coords(i, j)))
                if (HasTile(n.i, n.j)) ++near;
            if (near > best) {
                best = near;
                centre = Coords(i, j);
            }
        }
    }
    if (best >= 0) {
        places.push_back(centre);
        for (const Coords& n : Neighbours(centre))
            if (HasTile(n.i, n.j)) places.push_back(n);
    }
    return places;
}

void BoardModel::SecondChance(const std::vector<Coords>& places) {
    ClearPlaces(places);
    // Left in place, these cells would be spawned ahead of the new row, because TakeRow appends to
    // them.
    toSpawn.clear();
    next.clear();
    SetNext(DrawRow());
}

// ------------------------------------------------------------------ undo, save and resume

BoardSnapshot BoardModel::Snapshot() const {
    // Neither the draw range nor the cells still to place are part of the snapshot; restoring can
    // widen the range but does not narrow it.
    return {values, std::vector<std::int32_t>(next.begin(), next.end())};
}

void BoardModel::Restore(const BoardSnapshot& snapshot) {
    RestoreValues(snapshot.values);
    SetNext(snapshot.next);
}

void BoardModel::RestoreValues(const Grid<std::int32_t>& saved) {
    for (std::int32_t i = 0; i < Width(); ++i) {
        for (std::int32_t j = 0; j < Height(); ++j) {
            // Places beyond a smaller saved grid read as empty, so cells standing there are
            // removed.
            const std::int32_t v = saved.InRange(i, j) ? saved(i, j) : 0;
            const bool had = values(i, j) != 0;
            if (v != 0) {
                SetValue(Coords(i, j), v);
                // The count moves only when a place changes between empty and filled; replacing
                // one value with another leaves it alone.
                if (!had) ++cellsOnField;
            } else if (had) {
                values(i, j) = 0;
                --cellsOnField;
            }
        }
    }
}

std::vector<PlacedValue> BoardModel::Cells() const {
    std::vector<PlacedValue> out;
    for (std::int32_t i = 0; i < Width(); ++i)
        for (std::int32_t j = 0; j < Height(); ++j)
            if (values(i, j) != 0) out.push_back({i, j, values(i, j)});
    return out;
}

std::vector<std::int32_t> BoardModel::PendingNext(std::int32_t spawnsLeft,
                                                  const std::vector<std::int32_t>& after) const {
    // Negative input is raised to zero before the cast, which would otherwise turn it into a huge
    // size. With spawnsLeft at 2 and three cells queued, the first two are written.
    const auto left = std::min(static_cast<std::size_t>(std::max(0, spawnsLeft)), toSpawn.size());
    std::vector<std::int32_t> out(toSpawn.begin(), toSpawn.begin() + static_cast<std::ptrdiff_t>(left));
    out.insert(out.end(), next.begin(), next.end());
    out.insert(out.end(), after.begin(), after.end());
    return out;
}

bool BoardModel::Resume(const std::string& key, const PlacedValue& saved) {
    const std::string where = "saved game \"" + key + "\": the cell at (" + std::to_string(saved.i) + ", " +
                              std::to_string(saved.j) + ")";
    if (saved.i < 0 || saved.j < 0) {
        Log::Warning(where + " lies outside the board; it is left out");
        return false;
    }
    // Beyond the grid: left out without a word, as a smaller layout's save would be.
    if (!values.InRange(saved.i, saved.j)) return false;
    if (!tiles(saved.i, saved.j)) {
        Log::Warning(where + " stands where the field has no tile; it is left out");
        return false;
    }
    // The first cell saved for a place wins; counting a second would push cellsOnField above the
    // real number of cells.
    if (values(saved.i, saved.j) != 0) {
        Log::Warning(where + " is saved twice; the second one is left out");
        return false;
    }
    SetValue(Coords(saved.i, saved.j), saved.value);
    ++cellsOnField;
    return true;
}

}  // namespace hexmire
