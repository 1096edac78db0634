#pragma once
#include <deque>
#include <functional>
#include <vector>

#include "base/Math.h"
#include "engine/Component.h"

namespace hexmire {

class ButtonController;
class HexagonController;
class ViewObject;

// Makes every tile and cell once and lends them to the board; dust effects are recycled.
class Pool : public Component {
  public:
    struct Templates {
        ViewObject* cell = nullptr;
        ViewObject* ground = nullptr;
        ViewObject* glowdust = nullptr;
        ViewObject* fielHolder = nullptr;
        ViewObject* cellsHolder = nullptr;
        ViewObject* dustHolder = nullptr;  // parent of dust effects
        // The board's components on a made tile and a made cell: the pool lends them without
        // knowing them, so the one that builds it (the scene) says where they are.
        std::function<ButtonController*(ViewObject*)> tileOf;
        std::function<HexagonController*(ViewObject*)> cellOf;
    };

    static Pool* instance;
    // Hidden objects waiting to be lent, first in first out.
    static std::deque<ButtonController*> field;
    static std::deque<HexagonController*> cells;
    static std::deque<ViewObject*> dusts;

    ViewObject* cell = nullptr;
    ViewObject* ground = nullptr;
    ViewObject* glowdust = nullptr;
    ViewObject* fielHolder = nullptr;
    ViewObject* cellsHolder = nullptr;
    ViewObject* dustHolder = nullptr;

    static int poolCount();

    explicit Pool(const Templates& templates);
    void Awake() override;
    void OnDestroy() override;

    void CreatDust(Vec3 pos);
    // Every dust effect shown now goes back to its queue (the board is left).
    void HideDusts();

    // Every cell and tile the pool made, lent or not.
    const std::vector<HexagonController*>& AllCells() const { return _allCells; }
    const std::vector<ButtonController*>& AllTiles() const { return _allTiles; }

  private:
    std::vector<ViewObject*> Generate(ViewObject* obj, ViewObject* parent, int count);

    std::function<ButtonController*(ViewObject*)> _tileOf;
    std::function<HexagonController*(ViewObject*)> _cellOf;
    std::vector<HexagonController*> _allCells;
    std::vector<ButtonController*> _allTiles;
    std::vector<ViewObject*> _shownDusts;
};

}  // namespace hexmire
