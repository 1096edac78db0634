#include "looks/cell/Pool.h"

#include <stdexcept>

#include "data/GameConfig.h"
#include "engine/Engine.h"
#include "engine/ViewObject.h"

namespace hexmire {

Pool* Pool::instance = nullptr;
PoolQueue<ButtonController> Pool::field;
PoolQueue<HexagonController> Pool::cells;
std::deque<ViewObject*> Pool::dusts;

int Pool::poolCount() {
    return GameConfig::maxWidth * GameConfig::maxHeight;
}

Pool::Pool(const Templates& t)
    : cell(t.cell),
      ground(t.ground),
      glowdust(t.glowdust),
      fielHolder(t.fielHolder),
      cellsHolder(t.cellsHolder),
      dustHolder(t.dustHolder),
      _tileOf(t.tileOf),
      _cellOf(t.cellOf) {}

void Pool::Awake() {
    instance = this;
    field.items_.clear();
    cells.items_.clear();
    dusts.clear();
    _shownDusts.clear();
    _allTiles.clear();
    _allCells.clear();
    _made = false;
}

void Pool::MakeObjects() {
    if (instance && !instance->_made) instance->Make();
}

// Made late, the copies are what they were when made with the scene: the same under their
// holders (nothing else goes there), hidden and awake. Nothing else depends on when: their
// components have no updates and no application events, listen only to their own objects,
// draw no chance and start no sequence (the scene data's cell tweens start when called).
void Pool::Make() {
    _made = true;
    for (ViewObject* o : Generate(ground, fielHolder, poolCount())) {
        ButtonController* tile = _tileOf ? _tileOf(o) : nullptr;
        if (!tile) throw std::logic_error("the tile template has no tile component");
        field.items_.push_back(tile);
        _allTiles.push_back(tile);
    }
    for (ViewObject* o : Generate(cell, cellsHolder, poolCount())) {
        HexagonController* c = _cellOf ? _cellOf(o) : nullptr;
        if (!c) throw std::logic_error("the cell template has no cell component");
        cells.items_.push_back(c);
        _allCells.push_back(c);
    }
}

void Pool::OnDestroy() {
    if (instance != this) return;
    // The objects go with the scene.
    instance = nullptr;
    field.items_.clear();
    cells.items_.clear();
    dusts.clear();
}

std::vector<ViewObject*> Pool::Generate(ViewObject* obj, ViewObject* parent, int count) {
    std::vector<ViewObject*> made;
    if (!obj || !parent) return made;
    made.reserve(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        ViewObject* copy = obj->Clone(parent);
        copy->localPosition = {0, 0, 0};
        copy->SetActive(false);
        copy->localEuler = {0, 0, 0};
        made.push_back(copy);
    }
    return made;
}

void Pool::CreatDust(Vec3 pos) {
    ViewObject* dust = nullptr;
    if (!dusts.empty()) {
        dust = dusts.front();
        dusts.pop_front();
        dust->SetActive(true);
    } else {
        if (!glowdust) return;
        dust = glowdust->Clone(dustHolder ? dustHolder : Object());
        dust->SetActive(true);
    }
    dust->SetWorldPosition(pos);
    if (dust->particles) dust->particles->Play(GameTime());
    _shownDusts.push_back(dust);
    Invoke("HideDust", 1.0, [this, dust] {
        dust->SetActive(false);
        dusts.push_back(dust);
        std::erase(_shownDusts, dust);
    });
}

void Pool::HideDusts() {
    CancelInvoke("HideDust");
    for (ViewObject* dust : _shownDusts) {
        dust->SetActive(false);
        dusts.push_back(dust);
    }
    _shownDusts.clear();
}

}  // namespace hexmire
