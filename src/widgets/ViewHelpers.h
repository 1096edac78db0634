#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "base/Math.h"
#include "engine/Component.h"

namespace hexmire {

class ViewObject;

// Keeps its object where it stood when it started, however its parents move.
class LockPosition : public Component {
  public:
    Vec3 startPos;
    void Start() override;
    void Update() override;
};

// Gives the renderer on its object a drawing order and layer.
class LayerOrder : public Component {
  public:
    std::int32_t sortingOrder = 0;
    std::string sortingLayerName = "Default";
    void Start() override;
    // The drawing layer of a layer name: "Background" below, "Default", then "Effects" and
    // "Overlay" above; an unknown name draws with the default layer.
    static int LayerIndex(const std::string& name);
};

// An authoring tool: gives every shadowed text under its object one shadow colour.
class ComponentSetup : public Component {
  public:
    Color shadowColor{0, 0, 0, 1};
    Vec2 shadowDistance{0, 0};
    void AddShadowsToText();
};

// Rotates a texture about a pivot through a matrix handed to the picture's material.
class RotationMatrix : public Component {
  public:
    using Matrix = std::array<float, 16>;  // column-major 4 x 4
    float rotationSpeed = 10;
    Vec2 texPivot{0.5f, 0.5f};
    ViewObject* _renderer = nullptr;
    float time = 0;
    // The material property "_Rotation".
    Matrix rotation{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    void Start() override;
    void Update() override;
    static Matrix Build(float degrees, Vec2 pivot);
    static Vec2 Apply(const Matrix& m, Vec2 p);
};

}  // namespace hexmire
