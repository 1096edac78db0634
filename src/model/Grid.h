/*
 * Keeps a two-dimensional grid in one vector; both call operators go through the same checked
 * index, so a place outside throws instead of reaching other storage.
 */
#pragma once
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace hexmire {

// A width x height grid indexed (i, j): i the column, j the row.
template <class T>
class Grid {
  public:
    Grid() = default;
    // A negative side counts as 0. data_ is sized from the two members, so they must stay declared
    // before it.
    Grid(std::int32_t width, std::int32_t height, T fill = T{})
        : width_(width < 0 ? 0 : width),
          height_(height < 0 ? 0 : height),
          data_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill) {}

    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }
    bool InRange(std::int32_t i, std::int32_t j) const {
        return i >= 0 && j >= 0 && i < width_ && j < height_;
    }

    T& operator()(std::int32_t i, std::int32_t j) { return data_[Index(i, j)]; }
    const T& operator()(std::int32_t i, std::int32_t j) const { return data_[Index(i, j)]; }

  private:
    std::size_t Index(std::int32_t i, std::int32_t j) const {
        if (!InRange(i, j)) throw std::out_of_range("grid place out of range");
        // Columns lie one after another: at height 5, place (2, 3) is 2 * 5 + 3 = 13.
        return static_cast<std::size_t>(i) * static_cast<std::size_t>(height_) + static_cast<std::size_t>(j);
    }
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::vector<T> data_;
};

}  // namespace hexmire
