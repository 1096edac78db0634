/*
 * Picks one move for the bot by counting moves where it can and walking only where it must.
 * Label() condenses the board into regions, groups and a table of runs. Source() sets up the state
 * of one cell, from which Highest(), CountOf() and AllMoves() then answer, so they hold for the
 * cell given last. Choose() passes over the cells once for the best group and once for the moves
 * that qualify, draws an index and finds the move behind it. The working storage is kept in
 * members between calls, so one chooser serves one call at a time.
 */
#include "headless/MoveChooser.h"

#include <algorithm>
#include <stdexcept>

namespace hexmire {

namespace {

using Index = std::int16_t;

// The inverse of IndexOf(): with a height of 7, place 16 is column 2, row 2, and 2 * 7 + 2 gives
// 16 again.
Coords PlaceOf(Index p, std::int32_t height) {
    return Coords(p / height, p % height);
}

Index IndexOf(Coords c, std::int32_t height) {
    return static_cast<Index>(c.i * height + c.j);
}

std::size_t U(std::int32_t k) {
    return static_cast<std::size_t>(k);
}

}  // namespace

// ------------------------------------------------------------------ the board, once per move

void MoveChooser::Label(const BotBoard& b) {
    // Later steps read what earlier ones leave: the groups and regions must be complete before the
    // places beside them are summed, and the sums before the runs are sorted.
    const std::int32_t w = b.width, h = b.height, places = w * h;
    height_ = h;
    std::int32_t highest = 0;
    for (std::int32_t p = 0; p < places; ++p) highest = std::max(highest, b.value[U(p)]);
    // One more than the highest value, so that region * values_ + value is a key of its own for
    // each pair. With values up to 5, region 2 and value 3 give 2 * 6 + 3 = 15.
    values_ = highest + 1;

    // Regions of free places, and groups of equal cells, each by a walk from its first place.
    std::fill(region_.begin(), region_.begin() + places, Index{-1});
    // Minus one also stays on the places that get no label: a cell has no region, a free place no
    // group, and a place without a tile neither.
    std::fill(group_.begin(), group_.begin() + places, Index{-1});
    regionPlaces_.clear();
    groupStart_.clear();
    groupSize_.clear();
    std::int32_t listed = 0;
    for (std::int32_t p = 0; p < places; ++p) {
        const bool cell = b.value[U(p)] != 0;
        // Skips what an earlier walk has labelled and places that are neither a cell nor free, so
        // each walk starts a new group or region.
        if (cell ? group_[U(p)] >= 0 : !b.free[U(p)] || region_[U(p)] >= 0) continue;
        auto& label = cell ? group_ : region_;
        const auto id = static_cast<Index>(cell ? groupSize_.size() : regionPlaces_.size());
        const std::int32_t value = b.value[U(p)];
        std::int32_t size = 0, tappable = 0;
        // Taken before the walk adds its cells: the group then fills groupCells_ from here on
        // without a gap, and start and size are enough to list it.
        if (cell) groupStart_.push_back(listed);
        stack_.assign(1, static_cast<Index>(p));
        label[U(p)] = id;
        while (!stack_.empty()) {
            const Index q = stack_.back();
            stack_.pop_back();
            ++size;
            if (cell)
                groupCells_[U(listed++)] = q;
            else
                tappable += b.tappableTile[U(q)] ? 1 : 0;
            const Coords c = PlaceOf(q, h);
            for (const Coords& n : HexGrid::Neighbours(c.i, c.j, w, h)) {
                const std::size_t m = b.At(n.i, n.j);
                const bool same = cell ? b.value[m] == value : b.free[m];
                if (!same || label[m] >= 0) continue;
                // Labelled when pushed, not when taken off the stack. Otherwise a place with two
                // neighbours in the walk could be pushed and counted twice.
                label[m] = id;
                stack_.push_back(static_cast<Index>(m));
            }
        }
        if (cell)
            groupSize_.push_back(size);
        else
            regionPlaces_.push_back(tappable);
    }

    // Beside each tappable free place: the groups of each value, summed.
    entries_.clear();
    entryKey_.clear();
    const auto regions = static_cast<std::int32_t>(regionPlaces_.size());
    runCount_.assign(U(regions * values_), 0);
    for (std::int32_t p = 0; p < places; ++p) {
        // near_ is not cleared for the places skipped here and may hold the entries of an earlier
        // board, so it may be read for tappable free places alone.
        if (!b.free[U(p)] || !b.tappableTile[U(p)]) continue;
        Near& near = near_[U(p)];
        near.count = 0;
        std::array<Index, 6> seen{};
        int seenCount = 0;
        const Coords c = PlaceOf(static_cast<Index>(p), h);
        for (const Coords& n : HexGrid::Neighbours(c.i, c.j, w, h)) {
            const std::size_t m = b.At(n.i, n.j);
            const Index g = group_[m];
            // A group can touch the place on several sides but joins it once: three cells of value
            // 4 touching it twice make a group of 4, not 7.
            if (g < 0 || std::find(seen.begin(), seen.begin() + seenCount, g) != seen.begin() + seenCount)
                continue;
            seen[U(seenCount++)] = g;
            const std::int32_t value = b.value[m];
            int k = 0;
            while (k < near.count && near.value[U(k)] != value) ++k;
            if (k == near.count) {
                near.value[U(k)] = value;
                // The 1 is the cell that would arrive. A size found here is therefore at least 2,
                // and places with no group of the value have no entry at all.
                near.size[U(k)] = 1;
                ++near.count;
            }
            near.size[U(k)] += groupSize_[U(g)];
        }
        for (int k = 0; k < near.count; ++k) {
            const std::int32_t key = region_[U(p)] * values_ + near.value[U(k)];
            entryKey_.push_back(key);
            entries_.push_back({near.size[U(k)], 1});
            // Counts the entries of each key first, so that the block each key needs is known
            // before they are placed.
            ++runCount_[U(key)];
        }
    }

    // The entries by region and value (counted into place), then each key's sizes largest
    // first, equal sizes made one run.
    runStart_.assign(U(regions * values_ + 1), 0);
    // Turns the counts into starting points: counts of 2, 0 and 1 give starts 0, 2, 2 and 3, the
    // last being the end of the table.
    for (std::size_t key = 0; key < runCount_.size(); ++key)
        runStart_[key + 1] = runStart_[key] + runCount_[key];
    runs_.resize(entries_.size());
    runPlaces_.assign(runCount_.size(), 0);
    std::vector<std::int32_t>& fill = runCount_;  // reused: the next free slot of each key
    for (std::size_t key = 0; key < fill.size(); ++key) fill[key] = runStart_[key];
    for (std::size_t e = 0; e < entries_.size(); ++e) runs_[U(fill[U(entryKey_[e])]++)] = entries_[e];
    for (std::size_t key = 0; key + 1 < runStart_.size(); ++key) {
        const auto begin = runs_.begin() + runStart_[key], end = runs_.begin() + runStart_[key + 1];
        std::sort(begin, end, [](const Run& x, const Run& y) { return x.size > y.size; });
        // Joins equal sizes in place: sizes 4, 4 and 2 become a run of two places with 4 and a run
        // of one place with 2. What lies behind the last run is left over, so readers must stop at
        // runStart_ plus runCount_ and not at the next start.
        auto out = begin;
        for (auto in = begin; in != end; ++in) {
            if (out != begin && (out - 1)->size == in->size)
                ++(out - 1)->places;
            else
                *out++ = *in;
        }
        // From here the entry is the number of runs again. It had served as the fill position of
        // this key, which is no longer needed.
        runCount_[key] = static_cast<std::int32_t>(out - begin);
        for (auto r = begin; r != out; ++r) runPlaces_[key] += r->places;
    }
}

// The size a cell of this value would complete at the place on the board as labelled, its own
// group still whole. The place must be free and tappable, as near_ is filled for no other. With no
// group of the value beside it the cell stands alone, hence 1.
std::int32_t MoveChooser::GroupAt(Index place, std::int32_t value) const {
    const Near& near = near_[U(place)];
    for (int k = 0; k < near.count; ++k)
        if (near.value[U(k)] == value) return near.size[U(k)];
    return 1;
}

// ------------------------------------------------------------------ one cell

bool MoveChooser::Source(const BotBoard& b, Index s) {
    // Prepares the queries for one cell. On false the exceptions are empty and the marks still
    // belong to an earlier cell, so nothing should be asked about this one.
    const std::int32_t w = b.width, h = b.height;
    const Coords at = PlaceOf(s, h);
    source_ = s;
    sourceValue_ = b.value[U(s)];
    sourceRegionCount_ = 0;
    bool any = false;
    for (const Coords& n : HexGrid::Neighbours(at.i, at.j, w, h)) {
        const Index r = region_[b.At(n.i, n.j)];
        const auto end = sourceRegions_.begin() + sourceRegionCount_;
        // Two neighbours may lie in the same region, whose places would then be counted twice.
        if (r < 0 || std::find(sourceRegions_.begin(), end, r) != end) continue;
        sourceRegions_[U(sourceRegionCount_++)] = r;
        any = any || regionPlaces_[U(r)] > 0;
    }
    exceptions_.clear();
    if (!any) return false;
    // Makes the marks of earlier cells stale at once. It starts from 0, the value the mark arrays
    // begin with, so the first cell already gets a number no place carries.
    ++mark_;

    // Without the cell its group falls into parts, each holding one of its neighbours.
    const Index own = group_[U(s)];
    const std::int32_t start = groupStart_[U(own)], size = groupSize_[U(own)];
    partSize_.clear();
    for (std::int32_t k = start; k < start + size; ++k) {
        const Index c = groupCells_[U(k)];
        // Example: in a row of three equal cells, taking out the middle one leaves two parts of 1,
        // and taking out an end leaves one part of 2.
        if (c == s || partMark_[U(c)] == mark_) continue;
        const auto id = static_cast<Index>(partSize_.size());
        std::int32_t cells = 0;
        stack_.assign(1, c);
        partMark_[U(c)] = mark_;
        part_[U(c)] = id;
        while (!stack_.empty()) {
            const Index q = stack_.back();
            stack_.pop_back();
            ++cells;
            const Coords qc = PlaceOf(q, h);
            for (const Coords& n : HexGrid::Neighbours(qc.i, qc.j, w, h)) {
                const Index m = IndexOf(n, h);
                if (m == s || group_[U(m)] != own || partMark_[U(m)] == mark_) continue;
                partMark_[U(m)] = mark_;
                part_[U(m)] = id;
                stack_.push_back(m);
            }
        }
        partSize_.push_back(cells);
    }

    // The places the cell reaches beside its group: their group is another once it has left.
    const auto reached = [this](Index r) {
        const auto end = sourceRegions_.begin() + sourceRegionCount_;
        return std::find(sourceRegions_.begin(), end, r) != end;
    };
    // The cell itself is among its group here, so a place that touches nothing but the cell
    // becomes an exception too: beside a lone cell, before is 2 and after is 1.
    for (std::int32_t k = start; k < start + size; ++k) {
        const Coords cc = PlaceOf(groupCells_[U(k)], h);
        for (const Coords& n : HexGrid::Neighbours(cc.i, cc.j, w, h)) {
            const Index p = IndexOf(n, h);
            if (!b.free[U(p)] || !b.tappableTile[U(p)] || exceptionMark_[U(p)] == mark_ ||
                !reached(region_[U(p)]))
                continue;
            exceptionMark_[U(p)] = mark_;
            // 1 + the groups of the value beside p, the parts standing for the whole.
            std::array<std::int32_t, 6> seen{};
            int seenCount = 0;
            std::int32_t after = 1;
            for (const Coords& m : HexGrid::Neighbours(n.i, n.j, w, h)) {
                const Index q = IndexOf(m, h);
                if (q == s || b.value[U(q)] != sourceValue_) continue;
                const bool inOwn = group_[U(q)] == own;
                // Parts numbered below zero, other groups from zero.
                const std::int32_t id = inOwn ? -1 - part_[U(q)] : group_[U(q)];
                if (std::find(seen.begin(), seen.begin() + seenCount, id) != seen.begin() + seenCount)
                    continue;
                seen[U(seenCount++)] = id;
                after += inOwn ? partSize_[U(part_[U(q)])] : groupSize_[U(group_[U(q)])];
            }
            // Lets Choose() find the corrected size from the place, as long as exceptionMark_
            // shows it belongs to this cell.
            exceptionAt_[U(p)] = static_cast<Index>(exceptions_.size());
            exceptions_.push_back({p, GroupAt(p, sourceValue_), after});
        }
    }
    return true;
}

// The largest group a move of the cell completes. The tables give the answer for the places away
// from its group, the exceptions for those beside it.
std::int32_t MoveChooser::Highest() const {
    std::int32_t best = 0;
    for (int k = 0; k < sourceRegionCount_; ++k) {
        const Index r = sourceRegions_[U(k)];
        if (regionPlaces_[U(r)] == 0) continue;
        const auto key = U(r * values_ + sourceValue_);
        // Stays 1 when the exceptions use up the runs, since no run is smaller than 2.
        std::int32_t top = 1;
        // The largest size some place still has once the exceptions are taken out of it.
        for (std::int32_t x = runStart_[key]; x < runStart_[key] + runCount_[key]; ++x) {
            std::int32_t left = runs_[U(x)].places;
            for (const Exception& e : exceptions_)
                if (region_[U(e.place)] == r && e.before == runs_[U(x)].size) --left;
            if (left > 0) {
                top = runs_[U(x)].size;
                break;
            }
        }
        // Places beside no group of the value complete a group of 1; none is an exception.
        if (top == 1 && regionPlaces_[U(r)] == runPlaces_[key]) top = 0;
        best = std::max(best, top);
    }
    for (const Exception& e : exceptions_) best = std::max(best, e.after);
    return best;
}

// Counts from the tables as if the group stayed whole, then moves each exception from its old size
// to its new one: before 5 and after 3 takes one from the fives and adds one to the threes.
std::int32_t MoveChooser::CountOf(std::int32_t size) const {
    std::int32_t count = 0;
    for (int k = 0; k < sourceRegionCount_; ++k) {
        const Index r = sourceRegions_[U(k)];
        const auto key = U(r * values_ + sourceValue_);
        if (size == 1) {
            // Places without an entry for the value are the ones where the cell would stand alone.
            count += regionPlaces_[U(r)] - runPlaces_[key];
            continue;
        }
        for (std::int32_t x = runStart_[key]; x < runStart_[key] + runCount_[key]; ++x)
            if (runs_[U(x)].size == size) count += runs_[U(x)].places;
    }
    for (const Exception& e : exceptions_) count += (e.after == size ? 1 : 0) - (e.before == size ? 1 : 0);
    return count;
}

// The regions are listed without repeats, so their tappable places can simply be added.
std::int32_t MoveChooser::AllMoves() const {
    std::int32_t count = 0;
    for (int k = 0; k < sourceRegionCount_; ++k) count += regionPlaces_[U(sourceRegions_[U(k)])];
    return count;
}

// ------------------------------------------------------------------ the choice

bool MoveChooser::Choose(const BotBoard& b, const std::function<std::int32_t(std::int32_t)>& draw,
                         BotMove& chosen) {
    HexGrid::CheckSize(b.width, b.height);
    Label(b);
    const std::int32_t places = b.width * b.height;
    // Each cell with a move once: its largest group and its number of moves.
    sources_.clear();
    std::int32_t best = 0;
    for (std::int32_t p = 0; p < places; ++p) {
        if (b.value[U(p)] == 0 || !b.tappableCell[U(p)] || !Source(b, static_cast<Index>(p))) continue;
        // Highest() and AllMoves() read what Source() has just set in the condition above, so they
        // must run before the next cell.
        sources_.push_back({static_cast<Index>(p), Highest(), AllMoves(), 0});
        best = std::max(best, sources_.back().highest);
    }
    if (sources_.empty()) return false;
    // Of a merge, only the cells whose largest group is the best have moves that qualify.
    const bool merging = GroupMerges(best, b.groupSize);
    std::int32_t count = 0;
    for (SourceCell& c : sources_) {
        // When nothing merges, each move counts, whatever its group. Otherwise Source() has to run
        // again before CountOf(), because the first pass left the state of its last cell behind.
        if (!merging)
            c.qualifying = c.moves;
        else if (c.highest == best && Source(b, c.place))
            c.qualifying = CountOf(best);
        count += c.qualifying;
    }
    std::int32_t pick = draw(count);
    // The count is above 0 here: a listed cell has a move, and when merging, one that reaches the
    // best size.
    if (pick < 0 || pick >= count) throw std::out_of_range("the draw of a move is out of range");
    // The cell whose moves hold the pick, then its moves in the way search's order.
    Index from = -1;
    for (const SourceCell& c : sources_) {
        // With 3, 0 and 5 qualifying moves a pick of 4 passes the first cell as 1, passes the
        // second unchanged and takes the second move of the third.
        if (pick < c.qualifying) {
            from = c.place;
            break;
        }
        pick -= c.qualifying;
    }
    // The search below needs the exceptions and marks of the chosen cell, not those of the last
    // one counted.
    Source(b, from);
    const Coords at = PlaceOf(from, b.height);
    bool found = false;
    HexGrid::Reachable(
        b.width, b.height, at, [&b](std::int32_t i, std::int32_t j) { return b.free[b.At(i, j)]; },
        [&](Coords n) {
            const Index p = IndexOf(n, b.height);
            // The callback cannot end the search, so the places after the hit are passed over
            // here.
            if (found || !b.tappableTile[U(p)]) return;
            const std::int32_t group = exceptionMark_[U(p)] == mark_
                                           ? exceptions_[U(exceptionAt_[U(p)])].after
                                           : GroupAt(p, sourceValue_);
            if (merging && group != best) return;
            if (pick-- == 0) {
                chosen = {at.i, at.j, n.i, n.j, group};
                found = true;
            }
        });
    // The count came from the tables and this walk from the board itself. If a move is missing the
    // two disagree, and no move is given.
    if (!found) throw std::logic_error("the bot's count of moves disagrees with its way search");
    return true;
}

}  // namespace hexmire
