#pragma once
// The rules of the grid of places, in one home: the six neighbours of a place in their fixed
// order, the shortest free way between two places, and the group of equal cells around one.
// The board, the bot, the checks of the tutorial game and the tests all ask here.
//
// Nothing here allocates: neighbours come in a fixed array, and the searches run on storage
// sized for the largest board (GameConfig::maxWidth x maxHeight places).
#include <algorithm>
#include <array>
#include <cstdint>

#include "data/GameConfig.h"

namespace hexmire {

// A place of the board: i the column, j the row.
struct Coords {
    std::int32_t i = 0;
    std::int32_t j = 0;
    Coords() = default;
    Coords(std::int32_t i_, std::int32_t j_) : i(i_), j(j_) {}
    friend bool operator==(const Coords&, const Coords&) = default;
};

namespace HexGrid {

inline constexpr std::int32_t kMaxPlaces = GameConfig::maxWidth * GameConfig::maxHeight;

// Throws std::length_error when a width x height grid has more places than the searches hold.
void CheckSize(std::int32_t width, std::int32_t height);

// At most six places, in the order they were found.
class Near {
  public:
    const Coords* begin() const { return places_.data(); }
    const Coords* end() const { return places_.data() + count_; }
    std::size_t size() const { return static_cast<std::size_t>(count_); }
    bool empty() const { return count_ == 0; }
    const Coords& operator[](std::size_t k) const { return places_[k]; }
    void push_back(Coords c) { places_[static_cast<std::size_t>(count_++)] = c; }

  private:
    std::array<Coords, 6> places_{};
    int count_ = 0;
};

// The neighbours of (i, j) that lie inside a width x height grid, always in this order:
// (i+1, j), (i-1, j), (i, j+1), (i, j-1), then for even j (i+1, j+1), (i+1, j-1) and for
// odd j (i-1, j-1), (i-1, j+1).
inline Near Neighbours(std::int32_t i, std::int32_t j, std::int32_t width, std::int32_t height) {
    const bool even = j % 2 == 0;
    const Coords all[6] = {{i + 1, j},
                           {i - 1, j},
                           {i, j + 1},
                           {i, j - 1},
                           even ? Coords{i + 1, j + 1} : Coords{i - 1, j - 1},
                           even ? Coords{i + 1, j - 1} : Coords{i - 1, j + 1}};
    Near out;
    for (const Coords& c : all)
        if (c.i >= 0 && c.j >= 0 && c.i < width && c.j < height) out.push_back(c);
    return out;
}

// A list of places with room for every place of the largest board.
class PlaceList {
  public:
    void clear() { size_ = 0; }
    void push_back(Coords c) { items_[static_cast<std::size_t>(size_++)] = c; }
    std::size_t size() const { return static_cast<std::size_t>(size_); }
    bool empty() const { return size_ == 0; }
    const Coords& operator[](std::size_t k) const { return items_[k]; }
    const Coords& front() const { return items_[0]; }
    const Coords& back() const { return items_[static_cast<std::size_t>(size_ - 1)]; }
    const Coords* begin() const { return items_.data(); }
    const Coords* end() const { return items_.data() + size_; }

  private:
    std::array<Coords, kMaxPlaces> items_{};
    int size_ = 0;
};

// One mark per place of a width x height grid (checked against the storage).
class PlaceMarks {
  public:
    PlaceMarks(std::int32_t width, std::int32_t height) : height_(height) { CheckSize(width, height); }
    bool Test(Coords c) const { return marks_[Index(c)] != 0; }
    void Set(Coords c) { marks_[Index(c)] = 1; }

  private:
    std::size_t Index(Coords c) const { return static_cast<std::size_t>(c.i * height_ + c.j); }
    std::array<std::uint8_t, kMaxPlaces> marks_{};
    std::int32_t height_;
};

namespace detail {

// The search runs on a grid with a border of one place all round, so that no neighbour needs
// a bounds test: border places count as reached from the start. Places are numbered
// (i + 1) * (height + 2) + (j + 1).
inline constexpr std::int32_t kMaxPadded = kMaxPlaces + 2 * (kMaxPlaces + 1) + 4;

struct Tree {
    std::array<std::int16_t, kMaxPadded> parent;  // -1: not reached yet
    std::int32_t stride = 0;                      // height + 2
    std::int16_t Index(Coords c) const { return static_cast<std::int16_t>((c.i + 1) * stride + c.j + 1); }
    Coords At(std::int16_t k) const { return Coords(k / stride - 1, k % stride - 1); }
    std::int16_t Parent(std::int16_t k) const { return parent[static_cast<std::size_t>(k)]; }
};

// Breadth first from `start`, through the places `passable(i, j)` admits (the start is always
// passed through). Every place inside the grid that is reached gets the place it was first
// reached from; reached(place, index, tree, passed) is told of it in the order the places are
// found, and stops the search by returning true.
template <class Passable, class Reached>
void Breadth(std::int32_t width, std::int32_t height, Coords start, Passable& passable, Reached&& reached) {
    CheckSize(width, height);
    Tree tree;
    const std::int32_t stride = height + 2;
    tree.stride = stride;
    auto& parent = tree.parent;
    const auto padded = static_cast<std::size_t>((width + 2) * stride);
    std::fill(parent.begin(), parent.begin() + static_cast<std::ptrdiff_t>(padded), std::int16_t{-1});
    // The border: reached already, so never taken up.
    for (std::int32_t j = 0; j < stride; ++j)
        parent[static_cast<std::size_t>(j)] = parent[static_cast<std::size_t>((width + 1) * stride + j)] = 0;
    for (std::int32_t i = 1; i <= width; ++i)
        parent[static_cast<std::size_t>(i * stride)] =
            parent[static_cast<std::size_t>(i * stride + height + 1)] = 0;
    // The queue keeps each place with its column and row.
    struct Entry {
        std::int16_t k, i, j;
    };
    std::array<Entry, kMaxPlaces> queue;
    int head = 0, tail = 0;
    const std::int16_t s = tree.Index(start);
    parent[static_cast<std::size_t>(s)] = s;  // the start counts as reached
    queue[static_cast<std::size_t>(tail++)] = {s, static_cast<std::int16_t>(start.i),
                                               static_cast<std::int16_t>(start.j)};
    // The neighbour order of the rules, as steps (di, dj) for even and odd rows.
    static constexpr std::int8_t kEven[6][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}};
    static constexpr std::int8_t kOdd[6][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {-1, -1}, {-1, 1}};
    while (head < tail) {
        const Entry d = queue[static_cast<std::size_t>(head++)];
        const auto& steps = d.j % 2 == 0 ? kEven : kOdd;
        for (const auto& step : steps) {
            const auto k = static_cast<std::int16_t>(d.k + step[0] * stride + step[1]);
            if (parent[static_cast<std::size_t>(k)] >= 0) continue;
            parent[static_cast<std::size_t>(k)] = d.k;
            const auto i = static_cast<std::int16_t>(d.i + step[0]);
            const auto j = static_cast<std::int16_t>(d.j + step[1]);
            // A place with a cell or without a tile can be reached but is never passed through.
            const bool passed = passable(i, j);
            if (reached(Coords(i, j), k, tree, passed)) return;
            if (passed) queue[static_cast<std::size_t>(tail++)] = {k, i, j};
        }
    }
}

template <class ValueAt>
void GroupFrom(std::int32_t width, std::int32_t height, Coords c, std::int32_t value, ValueAt& valueAt,
               PlaceMarks& used, PlaceList& out) {
    if (c.i < 0 || c.j < 0 || c.i >= width || c.j >= height) return;
    const std::int32_t v = valueAt(c.i, c.j);
    if (v == 0 || used.Test(c)) return;
    used.Set(c);
    if (v != value) return;
    out.push_back(c);
    for (const Coords& n : Neighbours(c.i, c.j, width, height))
        GroupFrom(width, height, n, value, valueAt, used, out);
}

}  // namespace detail

// The shortest way from `start` to `target` through the places `passable(i, j)` admits: a
// place with a tile and no cell. The start is always passed through; the target needs only
// be reached. Each place keeps the first place it was reached from, so among shortest ways
// the neighbour order decides. The search stops as soon as the target is reached. `way`
// gets the places from the first step to the target, the start left out; it stays empty when
// there is no way (and when start and target are the same place, or outside the grid).
template <class Passable>
bool FindWay(std::int32_t width, std::int32_t height, Coords start, Coords target, Passable&& passable,
             PlaceList& way) {
    way.clear();
    const auto inside = [&](Coords c) { return c.i >= 0 && c.j >= 0 && c.i < width && c.j < height; };
    if (!inside(start) || !inside(target) || start == target) return false;
    bool found = false;
    detail::Breadth(width, height, start, passable,
                    [&](Coords, std::int16_t k, const detail::Tree& tree, bool) {
                        if (k != tree.Index(target)) return false;
                        // Walk back to the start, then turn the list round.
                        std::array<std::int16_t, kMaxPlaces> back;
                        std::size_t count = 0;
                        for (const std::int16_t s = tree.Index(start); k != s; k = tree.Parent(k))
                            back[count++] = k;
                        while (count > 0) way.push_back(tree.At(back[--count]));
                        found = true;
                        return true;
                    });
    return found;
}

// Every place that a cell at `start` could travel to: the places `passable` admits that are
// reached from it, in the order the breadth-first search finds them (the start left out).
template <class Passable, class Visit>
void Reachable(std::int32_t width, std::int32_t height, Coords start, Passable&& passable, Visit&& visit) {
    if (start.i < 0 || start.j < 0 || start.i >= width || start.j >= height) return;
    detail::Breadth(width, height, start, passable,
                    [&](Coords n, std::int16_t, const detail::Tree&, bool passed) {
                        if (passed) visit(n);
                        return false;
                    });
}

// The group of equal cells around `from`: the cell there when its value is `value`, followed
// by the groups of its six neighbours, each searched in the neighbour order before the next
// (depth first, pre-order). `valueAt(i, j)` is the value of the cell at a place, 0 for none.
// `used` marks every cell the search looked at, whatever its value: marked cells are not
// looked at again, so one `used` can be shared by several searches.
template <class ValueAt>
void Group(std::int32_t width, std::int32_t height, Coords from, std::int32_t value, ValueAt&& valueAt,
           PlaceMarks& used, PlaceList& out) {
    detail::GroupFrom(width, height, from, value, valueAt, used, out);
}

}  // namespace HexGrid
}  // namespace hexmire
