#pragma once
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "base/Math.h"
#include "looks/Images.h"

namespace hexmire::preview {

// The board's own spacing of places (33 across, 28 between rows, even rows shifted), and the size
// of a tile of the preview in those units (a little under the spacing, so tiles stay apart).
inline constexpr float kSpaceX = 33, kSpaceY = 28;
inline constexpr float kTileW = kSpaceX * 0.96f, kTileH = kSpaceY * 1.3f * 0.96f;

// The places of a preview, centred in a box that holds their tiles, in the units above.
struct Places {
    std::vector<Vec2> centres;  // from the box's bottom left corner, y up as on the canvas
    Vec2 box;
};

// The picture id of a layout's field text (columns separated by line breaks; '0' is no place).
inline std::string PictureId(std::string_view field) {
    std::string id = images::kPreviewPrefix, column;
    bool any = false;
    for (char c : std::string(field) + "\n") {
        if (c == '\n' || c == '\r') {
            if (!column.empty()) id += (any ? "/" : "") + column;
            any = any || !column.empty();
            column.clear();
        } else {
            column += c == '0' ? '0' : '1';
        }
    }
    return id;
}

// The places of a preview id; none when it is no preview or holds no place.
inline Places PlacesOf(std::string_view id) {
    Places out;
    const std::string_view prefix = images::kPreviewPrefix;
    if (id.substr(0, prefix.size()) != prefix) return out;
    id.remove_prefix(prefix.size());
    std::vector<Vec2> at;
    std::size_t i = 0, j = 0;
    for (char c : id) {
        if (c == '/') {
            ++i, j = 0;
            continue;
        }
        if (c != '0' && c != '1') return out;
        if (c == '1')
            at.push_back({kSpaceX * static_cast<float>(i) + (j % 2 == 0 ? kSpaceX / 2 : 0),
                          kSpaceY * static_cast<float>(j)});
        ++j;
    }
    if (at.empty()) return out;
    float minX = at[0].x, maxX = at[0].x, minY = at[0].y, maxY = at[0].y;
    for (const Vec2& p : at)
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y),
        maxY = std::max(maxY, p.y);
    out.box = {maxX - minX + kTileW, maxY - minY + kTileH};
    for (const Vec2& p : at) out.centres.push_back({p.x - minX + kTileW / 2, p.y - minY + kTileH / 2});
    return out;
}

}  // namespace hexmire::preview
