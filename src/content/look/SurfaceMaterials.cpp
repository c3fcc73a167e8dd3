#include "content/look/SurfaceMaterials.h"

#include <array>
#include <map>

#include "platform/render/Material.h"
#include "platform/render/Texture2D.h"

namespace wh {
namespace {

struct SurfaceLook {
  const char* name;
  Color color;
  Color32 dark;
  Color32 light;
  uint64_t seed;
  float tileMetres;
  float specular;
};

// Base colours multiply a grey noise texture, so the texture gives grain and the colour the hue.
const std::array<SurfaceLook, 12> kLooks{{
    {"Asphalt", {0.24f, 0.24f, 0.26f}, {190, 190, 190, 255}, {255, 255, 255, 255}, 3, 4.0f, 0.05f},
    {"WetAsphalt",
     {0.16f, 0.16f, 0.18f},
     {200, 200, 205, 255},
     {255, 255, 255, 255},
     3,
     4.0f,
     0.45f},
    {"LaneMarking",
     {0.92f, 0.92f, 0.88f},
     {235, 235, 235, 255},
     {255, 255, 255, 255},
     5,
     2.0f,
     0.1f},
    {"Pavement", {0.62f, 0.6f, 0.57f}, {205, 205, 205, 255}, {255, 255, 255, 255}, 7, 2.0f, 0.05f},
    {"Kerb", {0.7f, 0.7f, 0.68f}, {215, 215, 215, 255}, {255, 255, 255, 255}, 9, 1.0f, 0.05f},
    {"Grass", {0.32f, 0.56f, 0.24f}, {200, 220, 190, 255}, {255, 255, 255, 255}, 11, 8.0f, 0.0f},
    {"Dirt", {0.5f, 0.38f, 0.26f}, {180, 170, 160, 255}, {255, 255, 255, 255}, 13, 6.0f, 0.0f},
    {"Gravel", {0.55f, 0.53f, 0.5f}, {150, 150, 150, 255}, {255, 255, 255, 255}, 17, 3.0f, 0.02f},
    {"Rock", {0.45f, 0.44f, 0.42f}, {140, 140, 140, 255}, {255, 255, 255, 255}, 19, 5.0f, 0.05f},
    {"Water", {0.16f, 0.3f, 0.42f}, {220, 230, 240, 255}, {255, 255, 255, 255}, 23, 10.0f, 0.6f},
    {"Roof", {0.36f, 0.3f, 0.28f}, {190, 190, 190, 255}, {255, 255, 255, 255}, 29, 4.0f, 0.05f},
    {"Glass", {0.35f, 0.45f, 0.55f}, {230, 235, 245, 255}, {255, 255, 255, 255}, 31, 4.0f, 0.6f},
}};

std::shared_ptr<Material> MakeSurface(const SurfaceLook& look) {
  auto material = std::make_shared<Material>(look.color, look.name);
  material->mainTexture = Texture2D::Noise(128, look.seed, look.dark, look.light);
  material->SetColor("_SpecColor", Color(look.specular, look.specular, look.specular));
  return material;
}

const std::array<Color, 4> kWallColors{{
    {0.72f, 0.62f, 0.5f},
    {0.55f, 0.56f, 0.6f},
    {0.78f, 0.74f, 0.66f},
    {0.6f, 0.38f, 0.32f},
}};

// One storey of one window bay: wall around a window, 32 × 32 pixels per 3 m × 3 m. At night a
// seeded share of the windows is lit.
std::shared_ptr<Texture2D> FacadeTexture(int style, bool night) {
  constexpr int kBays = 4;
  constexpr int kCell = 32;
  auto texture = std::make_shared<Texture2D>(kBays * kCell, kBays * kCell, Color32(255, 255, 255));
  const int inset = 6 + 2 * (style % 2);
  uint32_t state = 2166136261u ^ static_cast<uint32_t>(style * 7919);
  for (int by = 0; by < kBays; ++by) {
    for (int bx = 0; bx < kBays; ++bx) {
      state = state * 1664525u + 1013904223u;
      const bool lit = night && (state >> 24) % 3 == 0;
      const Color32 pane = lit ? Color32(255, 236, 170) : Color32(60, 72, 88);
      for (int y = inset; y < kCell - inset + 2; ++y) {
        for (int x = inset; x < kCell - inset; ++x) {
          texture->SetPixel(bx * kCell + x, by * kCell + y, pane);
        }
      }
    }
  }
  texture->Apply();
  return texture;
}

}  // namespace

std::shared_ptr<Material> SurfaceMaterials::Get(Surface surface) {
  static std::map<Surface, std::shared_ptr<Material>> made;
  std::shared_ptr<Material>& material = made[surface];
  if (!material) material = MakeSurface(kLooks[static_cast<size_t>(surface)]);
  return material;
}

std::shared_ptr<Material> SurfaceMaterials::Facade(int style, bool night) {
  static std::map<std::pair<int, bool>, std::shared_ptr<Material>> made;
  const int s = ((style % 4) + 4) % 4;
  std::shared_ptr<Material>& material = made[{s, night}];
  if (!material) {
    material = std::make_shared<Material>(kWallColors[static_cast<size_t>(s)],
                                          night ? "Facade night" : "Facade");
    material->mainTexture = FacadeTexture(s, night);
  }
  return material;
}

float SurfaceMaterials::TileMetres(Surface surface) {
  return kLooks[static_cast<size_t>(surface)].tileMetres;
}

}  // namespace wh
