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

// Hidden objects waiting to be lent, first in first out. The pool makes its tiles and cells
// the first time either queue is looked into, so a start that shows no board (the menu, a
// script's first state) makes none of them; whoever looks finds all of them there.
template <class T>
class PoolQueue {
  public:
    using Items = std::deque<T*>;
    bool empty() { return Made().empty(); }
    std::size_t size() { return Made().size(); }
    T* front() { return Made().front(); }
    T* back() { return Made().back(); }
    void pop_front() { Made().pop_front(); }
    void push_back(T* item) { Made().push_back(item); }
    typename Items::iterator begin() { return Made().begin(); }
    typename Items::iterator end() { return Made().end(); }

  private:
    friend class Pool;
    Items& Made();
    Items items_;
};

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
    static PoolQueue<ButtonController> field;
    static PoolQueue<HexagonController> cells;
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

    // Every cell and tile the pool has made, lent or not (none before a queue was first looked
    // into: the ones still to be made are hidden and at rest, as a walk over these expects).
    const std::vector<HexagonController*>& AllCells() const { return _allCells; }
    const std::vector<ButtonController*>& AllTiles() const { return _allTiles; }

    // The live pool makes its tiles and cells, once (the queues call it).
    static void MakeObjects();

  private:
    void Make();
    std::vector<ViewObject*> Generate(ViewObject* obj, ViewObject* parent, int count);

    std::function<ButtonController*(ViewObject*)> _tileOf;
    std::function<HexagonController*(ViewObject*)> _cellOf;
    std::vector<HexagonController*> _allCells;
    std::vector<ButtonController*> _allTiles;
    std::vector<ViewObject*> _shownDusts;
    bool _made = false;
};

template <class T>
typename PoolQueue<T>::Items& PoolQueue<T>::Made() {
    Pool::MakeObjects();
    return items_;
}

}  // namespace hexmire
