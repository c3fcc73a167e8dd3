// The default layer names: the engine's own first, then the layers the game's content uses.
#include "platform/core/Layers.h"

#include "platform/core/Log.h"

namespace wh {

// Keeps the names of the layers and a symmetric table of which pairs collide. At first every pair
// collides, and slots without a name here, such as 3 or 20, stay empty until SetLayerName fills
// them. A row of the table is a mask like those GetMask builds: bit b of row a is set when a and b
// collide.
Layers::Layers() {
  collides_.fill(kAllLayers);
  names_[0] = "Default";
  names_[1] = "TransparentFX";
  names_[2] = "Ignore Raycast";
  names_[4] = "Water";
  names_[5] = "UI";
  names_[8] = "PlayerVehicle";
  names_[9] = "Human";
  names_[10] = "Traffic";
  names_[11] = "AvoidCamCol";
  names_[12] = "Ground";
  names_[13] = "Terminal";
  names_[14] = "Interactable";
  names_[15] = "Obstacle";
  names_[16] = "Minimap";
  names_[17] = "Building";
  names_[18] = "Prop";
  names_[19] = "WalkNode";
}

int Layers::NameToLayer(std::string_view name) const {
  for (int i = 0; i < kCount; ++i) {
    // Matching is case-sensitive and the lowest index wins among duplicates. An empty name never
    // matches an unnamed slot.
    if (!names_[i].empty() && names_[i] == name) return i;
  }
  return -1;
}

const std::string& Layers::LayerToName(int layer) const {
  // Static, because the method returns a reference that must outlive the call.
  static const std::string empty;
  return (layer >= 0 && layer < kCount) ? names_[layer] : empty;
}

void Layers::SetLayerName(int layer, std::string name) {
  if (layer < 0 || layer >= kCount) {
    Log::Error("Layer index {} is outside 0..31", layer);
    return;
  }
  names_[layer] = std::move(name);
}

uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) const {
  uint32_t mask = 0;
  for (std::string_view n : names) {
    int layer = NameToLayer(n);
    // "Ground" and "Building" are layers 12 and 17 by default, giving 0x1000 | 0x20000 = 0x21000.
    if (layer >= 0) mask |= 1u << layer;
  }
  return mask;
}

void Layers::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a >= kCount || b < 0 || b >= kCount) {
    Log::Error("Layer collision {} / {}: index outside 0..31", a, b);
    return;
  }
  if (ignore) {
    // Both rows change together, since the readers look at just one of them and must get the same
    // answer for (a, b) and (b, a).
    collides_[a] &= ~(1u << b);
    collides_[b] &= ~(1u << a);
  } else {
    collides_[a] |= 1u << b;
    collides_[b] |= 1u << a;
  }
}

bool Layers::GetIgnoreLayerCollision(int a, int b) const {
  if (a < 0 || a >= kCount || b < 0 || b >= kCount) return false;
  return (collides_[a] & (1u << b)) == 0;
}

uint32_t Layers::CollisionMask(int layer) const {
  return (layer >= 0 && layer < kCount) ? collides_[layer] : 0u;
}

}  // namespace wh
