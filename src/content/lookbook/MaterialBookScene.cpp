// The camera stands at (0, 2.5, -6) looking along +z: the strips run away from it side by side,
// the facades stand behind them at z = 40, with a street lamp between.
#include "content/lookbook/MaterialBookScene.h"

#include "content/environment/SkyLight.h"
#include "content/environment/WeatherLook.h"
#include "content/look/SurfaceMaterials.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderWorld.h"

namespace wh {
namespace {

// Takes shared pointers, so the many pieces of a strip can use a single mesh and a single
// material.
GameObject* Place(Transform* parent, const char* name, std::shared_ptr<Mesh> mesh,
                  std::shared_ptr<Material> material, const Vector3& at) {
  GameObject* o = GameObject::Create(name, parent);
  o->transform->SetPosition(at);
  o->AddComponent<MeshFilter>()->mesh = std::move(mesh);
  o->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
  return o;
}

// The three entry points below ask for day, night and rain by day. Rain swaps the first strip to
// wet asphalt and dims the sky light; night adds the lamp and is passed on to the facades.
void Build(bool night, bool rainy) {
  RenderWorld::Current().Settings() = WeatherLook(night, rainy);
  GameObject* root = GameObject::Create("MaterialBook");
  Transform* r = root->transform;

  AddSkyLight(r, night, rainy ? 0.6f : 0.95f, {35.0f, -40.0f, 0.0f});

  // 400 / 4 makes 100 repeats, one tile every 4 m. The ground lies 0.02 m lower than the strips so
  // that the two don't flicker where they overlap.
  Place(r, "Ground", MeshBuilder::Plane(400.0f, 400.0f, 1, 400.0f / 4.0f),
        SurfaceMaterials::Get(Surface::Grass), {0.0f, -0.02f, 100.0f});
  // Strips 30 m long of square pieces, so each texture repeats every TileMetres both ways.
  const Surface strips[] = {rainy ? Surface::WetAsphalt : Surface::Asphalt,
                            Surface::LaneMarking,
                            Surface::Pavement,
                            Surface::Kerb,
                            Surface::Grass,
                            Surface::Dirt,
                            Surface::Gravel,
                            Surface::Rock,
                            Surface::Water};
  // The left edge of the next strip. Seven strips of 3 m, two of 0.6 m and a gap of 0.2 m after
  // each bring it from -13.5 to 10.5.
  float x = -13.5f;
  for (Surface s : strips) {
    // The width is also the length of a piece, so a wide strip takes 10 pieces to fill its 30 m
    // and a narrow one about 50.
    const float width = s == Surface::LaneMarking || s == Surface::Kerb ? 0.6f : 3.0f;
    // Width over tile size gives the repeats in one piece: a 3 m piece with a 1.5 m tile would
    // show it twice. One mesh serves the whole strip.
    auto piece = MeshBuilder::Plane(width, width, 1, width / SurfaceMaterials::TileMetres(s));
    for (float z = 0.0f; z < 30.0f; z += width)
      Place(r, "Strip", piece, SurfaceMaterials::Get(s),
            {x + width * 0.5f, s == Surface::Kerb ? 0.06f : 0.0f, z + width * 0.5f});
    x += width + 0.2f;
  }
  for (int style = 0; style < 4; ++style) {
    // Heights of 12, 15, 18 and 21 m. The box is centred at h / 2 to stand on the ground, 14 m
    // from the next, which leaves 2 m between buildings.
    const float h = 12.0f + 3.0f * style;
    auto facade = SurfaceMaterials::Facade(style, night);
    Place(r, "Building", MeshBuilder::Box({12.0f, h, 10.0f}), facade,
          {-21.0f + 14.0f * style, h * 0.5f, 40.0f});
    // Centred half its thickness above h, so it rests on the walls and juts out 0.2 m on each
    // side.
    Place(r, "Roof", MeshBuilder::Box({12.4f, 0.6f, 10.4f}), SurfaceMaterials::Get(Surface::Roof),
          {-21.0f + 14.0f * style, h + 0.3f, 40.0f});
  }
  // Stands 5 m in front of the facades, whose front is at z = 35, so there is something to see
  // through it.
  Place(r, "Glass", MeshBuilder::Box({6.0f, 3.0f, 0.1f}), SurfaceMaterials::Get(Surface::Glass),
        {10.0f, 1.5f, 30.0f});
  if (night) {
    GameObject* lamp = GameObject::Create("Lamp", r);
    // 19 m in front of the facades, so its range of 22 m reaches them as well as the strips.
    lamp->transform->SetPosition({-6.0f, 6.0f, 16.0f});
    auto* l = lamp->AddComponent<Light>();
    l->type = Light::Type::Point;
    l->range = 22.0f;
    l->intensity = 1.6f;
    l->color = Color(1.0f, 0.85f, 0.6f);
  }

  GameObject* eye = GameObject::Create("Main Camera", r);
  eye->tag = "MainCamera";
  eye->transform->SetPosition({0.0f, 2.5f, -6.0f});
  eye->transform->SetEulerAngles({8.0f, 0.0f, 0.0f});
  auto* camera = eye->AddComponent<Camera>();
  camera->fieldOfView = 60.0f;
  camera->farClipPlane = 600.0f;
}

}  // namespace

void BuildMaterialBookScene(Scene&) {
  Build(false, false);
}

void BuildMaterialBookNightScene(Scene&) {
  Build(true, false);
}

void BuildMaterialBookRainScene(Scene&) {
  Build(false, true);
}

}  // namespace wh
