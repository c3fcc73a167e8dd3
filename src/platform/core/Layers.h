// The 32 named layers, layer masks and the collision matrix between layers.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace wh {

class Layers {
 public:
  static constexpr int kCount = 32;
  static constexpr int kDefault = 0;
  // Casts with the default mask skip this layer.
  static constexpr int kIgnoreRaycast = 2;
  static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
  static constexpr uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycast);

  Layers();

  // -1 when no layer has this name.
  int NameToLayer(std::string_view name) const;
  // "" for an unnamed layer or an index outside 0..31.
  const std::string& LayerToName(int layer) const;
  void SetLayerName(int layer, std::string name);
  // The mask of the named layers; unknown names add nothing.
  uint32_t GetMask(std::initializer_list<std::string_view> names) const;

  // The collision matrix: by default every layer collides with every layer.
  void IgnoreLayerCollision(int a, int b, bool ignore = true);
  bool GetIgnoreLayerCollision(int a, int b) const;
  // Layers that objects on `layer` collide with.
  uint32_t CollisionMask(int layer) const;

 private:
  std::array<std::string, kCount> names_;
  std::array<uint32_t, kCount> collides_;
};

}  // namespace wh
