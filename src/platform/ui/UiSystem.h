// The interface backend: keeps the canvases, routes pointer events (mouse and every touch) to
// the top-most element under them, and draws every canvas in windowed runs. Pointers are
// routed in BeginFrame, before any fixed step or per-frame update of that frame.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Geometry.h"
#include "platform/core/Input.h"
#include "platform/core/Ref.h"

namespace wh {

class Canvas;
class GameObject;
class RectTransform;
class Sprite;

class UiSystem : public EngineSystem {
 public:
  // The current engine's system, created on first use.
  static UiSystem& Get();
  static UiSystem* Find();

  int Order() const override { return 100; }
  void BeginFrame() override;
  void Draw() override;

  void Register(Canvas* canvas);
  void Unregister(Canvas* canvas);

  // One drawn element as the traversal sees it: screen rectangle, combined alpha, clipping.
  struct Node {
    GameObject* object = nullptr;
    RectTransform* rect = nullptr;
    Rect screenRect;
    float alpha = 1.0f;
    bool blocksRaycasts = true;
    bool clipped = false;
    Rect clip;  // screen pixels, when clipped
  };
  // Every active element of every root canvas in draw order (back to front).
  void ForEachNode(const std::function<void(const Node&)>& visit) const;

  // The top-most element under a screen point that takes pointer input, or null.
  GameObject* Raycast(const Vector2& screenPosition) const;
  // Routes one event now (BeginFrame does this for the frame's events).
  void RoutePointer(const PointerEvent& event);
  // The object a pointer is pressing, or null when it is up.
  GameObject* PressedObject(int pointerId) const;
  bool IsPointerDown(int pointerId) const { return pointers_.count(pointerId) > 0; }

  // Screen pixels a pointer must move before a drag begins.
  float dragThreshold = 10.0f;
  // Set by the window front end: gives a texture id for a sprite's pixels (null: none yet).
  // It receives the shared sprite so it can tell when a sprite is gone and free its texture.
  std::function<void*(const std::shared_ptr<const Sprite>&)> textureProvider;

 private:
  struct PointerState {
    Vector2 pressPosition;
    Vector2 position;
    Ref<GameObject> press;
    Ref<GameObject> drag;
    bool dragging = false;
  };
  void Down(const PointerEvent& event);
  void Move(const PointerEvent& event);
  void Up(const PointerEvent& event);

  std::vector<Canvas*> canvases_;
  mutable std::vector<Canvas*> roots_;  // scratch for ForEachNode
  std::map<int, PointerState> pointers_;
};

}  // namespace wh
