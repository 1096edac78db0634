#include "desktop/KeyboardFocus.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace hexmire {

namespace {

// Places whose centres differ by less than this (world units) in y are one row; buttons of one
// row may differ more (a taller button beside a shorter one).
constexpr float kRowTolerance = 4.f;
constexpr float kButtonRowTolerance = 12.f;

bool SameRow(Vec2 a, Vec2 b) {
    return std::abs(a.y - b.y) < kRowTolerance;
}

}  // namespace

int StepFocus(const std::vector<Vec2>& spots, int from, FocusStep step, float& column) {
    if (spots.empty()) return -1;
    if (from < 0 || from >= static_cast<int>(spots.size())) return 0;
    const Vec2 at = spots[static_cast<std::size_t>(from)];
    int best = from;
    if (step == FocusStep::Left || step == FocusStep::Right) {
        const float sign = step == FocusStep::Right ? 1.f : -1.f;
        float bestDx = 0;
        for (std::size_t k = 0; k < spots.size(); ++k) {
            const float dx = (spots[k].x - at.x) * sign;
            if (!SameRow(spots[k], at) || dx <= 0.5f) continue;
            if (best == from || dx < bestDx) {
                best = static_cast<int>(k);
                bestDx = dx;
            }
        }
        column = spots[static_cast<std::size_t>(best)].x;
        return best;
    }
    const float sign = step == FocusStep::Up ? 1.f : -1.f;
    // The next row: the smallest step in y that way.
    float rowDy = 0;
    bool found = false;
    for (const Vec2& s : spots) {
        const float dy = (s.y - at.y) * sign;
        if (dy < kRowTolerance) continue;
        if (!found || dy < rowDy) rowDy = dy, found = true;
    }
    if (!found) return from;
    const float rowY = at.y + rowDy * sign;
    float bestDx = 0;
    for (std::size_t k = 0; k < spots.size(); ++k) {
        if (std::abs(spots[k].y - rowY) >= kRowTolerance) continue;
        const float dx = std::abs(spots[k].x - column);
        const bool nearer = best == from || dx < bestDx - 0.5f;
        // A tie: down keeps to the right, up to the left.
        const bool tieWins = best != from && std::abs(dx - bestDx) <= 0.5f &&
                             (step == FocusStep::Down ? spots[k].x > spots[static_cast<std::size_t>(best)].x
                                                      : spots[k].x < spots[static_cast<std::size_t>(best)].x);
        if (nearer || tieWins) {
            best = static_cast<int>(k);
            bestDx = dx;
        }
    }
    return best;
}

int NearestSpot(const std::vector<Vec2>& spots, Vec2 at) {
    int best = -1;
    float bestD = 0;
    for (std::size_t k = 0; k < spots.size(); ++k) {
        const float dx = spots[k].x - at.x, dy = spots[k].y - at.y;
        const float d = dx * dx + dy * dy;
        if (best < 0 || d < bestD) best = static_cast<int>(k), bestD = d;
    }
    return best;
}

std::vector<int> ReadingOrder(const std::vector<Vec2>& spots) {
    std::vector<int> order(spots.size());
    std::iota(order.begin(), order.end(), 0);
    // Rows first: a spot belongs to the row of the highest spot within the tolerance below it.
    std::vector<float> rowOf(spots.size());
    std::vector<int> byY = order;
    std::stable_sort(byY.begin(), byY.end(), [&](int a, int b) {
        return spots[static_cast<std::size_t>(a)].y > spots[static_cast<std::size_t>(b)].y;
    });
    float row = 0;
    for (std::size_t n = 0; n < byY.size(); ++n) {
        const float y = spots[static_cast<std::size_t>(byY[n])].y;
        if (n == 0 || row - y >= kButtonRowTolerance) row = y;
        rowOf[static_cast<std::size_t>(byY[n])] = row;
    }
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const auto ua = static_cast<std::size_t>(a), ub = static_cast<std::size_t>(b);
        if (rowOf[ua] != rowOf[ub]) return rowOf[ua] > rowOf[ub];
        return spots[ua].x < spots[ub].x;
    });
    return order;
}

}  // namespace hexmire
