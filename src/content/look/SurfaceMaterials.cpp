#include "content/look/SurfaceMaterials.h"

#include <array>
#include <map>

#include "content/look/SurfaceTextures.h"
#include "platform/render/Material.h"
#include "platform/render/Texture2D.h"

namespace wh {
namespace {

struct SurfaceLook {
  const char* name;
  Color color;
  SurfacePattern pattern;
  uint64_t seed;
  float tileMetres;
  float specular;
  // How much of the sky the surface mirrors (0: none); see-through surfaces have alpha < 1.
  float reflectivity;
};

// Base colours multiply a grey pattern, so the pattern gives grain and joints, the colour the hue.
const std::array<SurfaceLook, 12> kLooks{{
    {"Asphalt", {0.26f, 0.26f, 0.28f}, SurfacePattern::Grain, 3, 4.0f, 0.05f, 0.0f},
    // Rain darkens the road and makes it a dull mirror of the sky.
    {"WetAsphalt", {0.12f, 0.12f, 0.135f}, SurfacePattern::Grain, 3, 4.0f, 0.6f, 0.22f},
    {"LaneMarking", {0.92f, 0.92f, 0.88f}, SurfacePattern::Grain, 5, 2.0f, 0.1f, 0.0f},
    {"Pavement", {0.64f, 0.62f, 0.59f}, SurfacePattern::Slabs, 7, 2.0f, 0.05f, 0.0f},
    {"Kerb", {0.72f, 0.72f, 0.7f}, SurfacePattern::Blocks, 9, 1.0f, 0.05f, 0.0f},
    {"Grass", {0.34f, 0.58f, 0.25f}, SurfacePattern::Blades, 11, 4.0f, 0.0f, 0.0f},
    {"Dirt", {0.52f, 0.4f, 0.27f}, SurfacePattern::Blotches, 13, 6.0f, 0.0f, 0.0f},
    {"Gravel", {0.6f, 0.58f, 0.55f}, SurfacePattern::Speckle, 17, 2.0f, 0.02f, 0.0f},
    {"Rock", {0.45f, 0.44f, 0.42f}, SurfacePattern::Blotches, 19, 5.0f, 0.05f, 0.0f},
    {"Water", {0.12f, 0.24f, 0.34f}, SurfacePattern::Blotches, 23, 10.0f, 0.6f, 0.35f},
    {"Roof", {0.36f, 0.3f, 0.28f}, SurfacePattern::Blocks, 29, 1.0f, 0.05f, 0.0f},
    {"Glass", {0.3f, 0.38f, 0.46f, 0.55f}, SurfacePattern::Grain, 31, 4.0f, 0.8f, 0.5f},
}};

std::shared_ptr<Material> MakeSurface(const SurfaceLook& look) {
  auto material = std::make_shared<Material>(look.color, look.name);
  material->mainTexture = MakeSurfaceTexture(look.pattern, look.seed);
  material->SetColor("_SpecColor", Color(look.specular, look.specular, look.specular));
  material->reflectivity = look.reflectivity;
  if (look.color.a < 1.0f) material->blendMode = Material::BlendMode::Transparent;
  return material;
}

const std::array<Color, 4> kWallColors{{
    {0.72f, 0.62f, 0.5f},
    {0.55f, 0.56f, 0.6f},
    {0.78f, 0.74f, 0.66f},
    {0.6f, 0.38f, 0.32f},
}};

// One storey of one window bay: wall around a window, 32 × 32 pixels per 3 m × 3 m. At night a
// seeded share of the windows is lit: their alpha marks them as glowing, so they stay bright
// whatever light falls on the wall.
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
      const uint8_t tint = static_cast<uint8_t>(60 + (state >> 16) % 24);
      const Color32 pane =
          lit ? Color32(255, 226, 160, 0)
              : Color32(static_cast<uint8_t>(tint - 8), tint, static_cast<uint8_t>(tint + 22));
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
    material->glowFromAlpha = night;
    material->glow = 0.9f;
  }
  return material;
}

float SurfaceMaterials::TileMetres(Surface surface) {
  return kLooks[static_cast<size_t>(surface)].tileMetres;
}

}  // namespace wh
