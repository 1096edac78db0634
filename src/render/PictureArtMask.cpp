/*
 * Turns a coverage mask into edge distances, and distances back into a grown mask, and softens
 * masks in place. EdgeDistance runs Transform1D down the columns and then along the rows, which
 * yields squared distances in two dimensions, and corrects them by each pixel's coverage. Grow
 * needs that result for the same mask, so one distance field can serve several radii. Blur works
 * on its own.
 */
#include "render/PictureArtMask.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace hexmire::art {

namespace {

// Exact squared distance transform of one line (the lower envelope of parabolas); infinite
// entries are no part of the shape.
void Transform1D(const std::vector<float>& f, std::vector<float>& d, int n, std::vector<int>& v,
                 std::vector<float>& z) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    auto F = [&](int q) { return f[static_cast<std::size_t>(q)]; };
    int first = 0;
    while (first < n && F(first) == kInf) ++first;
    // A line without shape pixels stays infinite. Infinite entries must be skipped, as subtracting
    // two of them in meet gives no number.
    if (first == n) {
        std::fill(d.begin(), d.begin() + n, kInf);
        return;
    }
    // Where the parabolas of q and p cross; q and p must differ. With zeros at 0 and 4 it gives 16
    // / 8 = 2, halfway.
    auto meet = [&](int q, int p) {
        return ((F(q) + static_cast<float>(q * q)) - (F(p) + static_cast<float>(p * p))) /
               static_cast<float>(2 * (q - p));
    };
    std::size_t k = 0;
    v[0] = first;
    z[0] = -kInf;
    z[1] = kInf;
    for (int q = first + 1; q < n; ++q) {
        if (F(q) == kInf) continue;
        float s = meet(q, v[k]);
        // Drops parabolas the new one hides. z[0] is minus infinity, so the loop stops before k
        // falls below 0.
        while (s <= z[k]) {
            --k;
            s = meet(q, v[k]);
        }
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = kInf;
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[k + 1] < static_cast<float>(q)) ++k;
        const int p = v[k];
        d[static_cast<std::size_t>(q)] = static_cast<float>((q - p) * (q - p)) + F(p);
    }
}

}  // namespace

std::vector<float> EdgeDistance(const Mask& m) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const int n = std::max(m.w, m.h);
    std::vector<float> grid(m.a.size());
    for (std::size_t k = 0; k < m.a.size(); ++k) grid[k] = m.a[k] >= 0.5f ? 0.f : kInf;
    std::vector<float> f(static_cast<std::size_t>(n)), d(static_cast<std::size_t>(n)),
        z(static_cast<std::size_t>(n) + 1);
    std::vector<int> v(static_cast<std::size_t>(n));
    auto at = [&](int x, int y) -> float& {
        return grid[static_cast<std::size_t>(y) * static_cast<std::size_t>(m.w) +
                    static_cast<std::size_t>(x)];
    };
    for (int x = 0; x < m.w; ++x) {
        for (int y = 0; y < m.h; ++y) f[static_cast<std::size_t>(y)] = at(x, y);
        Transform1D(f, d, m.h, v, z);
        for (int y = 0; y < m.h; ++y) at(x, y) = d[static_cast<std::size_t>(y)];
    }
    // Needs the finished columns: each row adds its horizontal squares to their vertical ones.
    for (int y = 0; y < m.h; ++y) {
        for (int x = 0; x < m.w; ++x) f[static_cast<std::size_t>(x)] = at(x, y);
        Transform1D(f, d, m.w, v, z);
        for (int x = 0; x < m.w; ++x) at(x, y) = d[static_cast<std::size_t>(x)];
    }
    std::vector<float> out(m.a.size());
    for (std::size_t k = 0; k < m.a.size(); ++k) {
        const float cov = m.a[k];
        // An edge pixel's coverage says how far past its centre the edge lies.
        out[k] = cov >= 0.5f ? 0.5f - cov : std::sqrt(grid[k]) - 0.5f - cov;
        // Reached when no pixel is at least half covered; a large finite value keeps later
        // arithmetic valid.
        if (!std::isfinite(out[k])) out[k] = 1e6f;
    }
    return out;
}

Mask Grow(const Mask& m, const std::vector<float>& distance, float radius) {
    Mask g(m.w, m.h);
    // With radius 0 a coverage of 0.75 has distance -0.25 and comes back as 0.75.
    for (std::size_t k = 0; k < g.a.size(); ++k) g.a[k] = std::clamp(radius + 0.5f - distance[k], 0.f, 1.f);
    return g;
}

void Blur(Mask& m, float radius) {
    // A radius of 5 gives r = 3, a window of 7 pixels; below about 0.85 nothing is blurred.
    const int r = static_cast<int>(std::lround(radius / 1.7f));  // three passes of width 2r+1
    if (r <= 0 || m.w <= 0 || m.h <= 0) return;
    std::vector<float> line(static_cast<std::size_t>(std::max(m.w, m.h)));
    auto pass = [&](int count, int len, auto get) {
        for (int i = 0; i < count; ++i) {
            // Copied first, because the results overwrite the pixels the window still has to read.
            for (int j = 0; j < len; ++j) line[static_cast<std::size_t>(j)] = get(i, j);
            float sum = 0;
            // Pixels beyond the mask count as 0, so shapes touching the border fade there.
            for (int j = -r; j <= r; ++j) sum += j >= 0 && j < len ? line[static_cast<std::size_t>(j)] : 0.f;
            for (int j = 0; j < len; ++j) {
                get(i, j) = sum / static_cast<float>(2 * r + 1);
                const int out = j - r, in = j + r + 1;
                if (out >= 0) sum -= line[static_cast<std::size_t>(out)];
                if (in < len) sum += line[static_cast<std::size_t>(in)];
            }
        }
    };
    auto at = [&](int x, int y) -> float& {
        return m.a[static_cast<std::size_t>(y) * static_cast<std::size_t>(m.w) + static_cast<std::size_t>(x)];
    };
    for (int k = 0; k < 3; ++k) {
        pass(m.h, m.w, [&](int y, int x) -> float& { return at(x, y); });
        pass(m.w, m.h, [&](int x, int y) -> float& { return at(x, y); });
    }
}

}  // namespace hexmire::art
