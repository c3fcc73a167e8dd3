// 20 rows of 10 figures walking in place, seen from above the front row.
#include "content/people/PeopleCrowdScene.h"

#include "content/people/HumanFigure.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderWorld.h"

namespace wh {
namespace {

// The camera, sun and plaza come out the same whatever the row count, so two builds differ by
// their figures alone. All objects hang from one root.
void Build(int rows, FigureSkin::Drawing drawing = FigureSkin::Drawing::Instanced) {
  RenderSettings& settings = RenderWorld::Current().Settings();
  settings = RenderSettings::DayLook();
  GameObject* root = GameObject::Create("PeopleCrowd");
  Transform* r = root->transform;
  GameObject* sun = GameObject::Create("Sun", r);
  sun->transform->SetEulerAngles({50.0f, -30.0f, 0.0f});
  auto* light = sun->AddComponent<Light>();
  light->type = Light::Type::Directional;
  settings.sun = light;
  GameObject* cam = GameObject::Create("Main Camera", r);
  cam->tag = "MainCamera";
  cam->transform->SetPosition({0.0f, 9.0f, -8.0f});
  // The aim point is the plaza's centre. Twenty rows run from z = 0 to 19 * 1.4 = 26.6, so it
  // falls near the middle of the crowd.
  cam->transform->LookAt({0.0f, 0.0f, 14.0f});
  auto* camera = cam->AddComponent<Camera>();
  camera->fieldOfView = 60.0f;
  GameObject* plaza = GameObject::Create("Plaza", r);
  plaza->AddComponent<MeshFilter>()->mesh = MeshBuilder::Plane(60.0f, 60.0f);
  plaza->AddComponent<MeshRenderer>()->SetSharedMaterial(
      std::make_shared<Material>(Color{0.6f, 0.58f, 0.55f}, "Plaza"));
  plaza->transform->SetPosition({0.0f, 0.0f, 14.0f});
  // A fixed seed gives the same looks, places and headings in each build. The drawing mode takes
  // no random numbers, so the modes are compared on one and the same crowd.
  Rng rng(11);
  for (int z = 0; z < rows; ++z) {
    for (int x = 0; x < 10; ++x) {
      GameObject* f = BuildHumanFigure(FigureLook::Random(rng), r, "Char", drawing);
      // Columns stand 2 apart from -9 to 9. Two neighbours shifted toward each other by 0.4 still
      // keep 2 - 0.8 = 1.2 between their centres.
      f->transform->SetPosition({-9.0f + 2.0f * static_cast<float>(x) + rng.Range(-0.4f, 0.4f),
                                 0.0f, 1.4f * static_cast<float>(z)});
      f->transform->SetEulerAngles({0.0f, rng.Range(0.0f, 360.0f), 0.0f});
    }
  }
}

}  // namespace

// 20 rows of 10 make 200 figures, drawn with the default, instanced mode.
void BuildPeopleCrowdScene(Scene&) {
  Build(20);
}
void BuildPeopleCrowdPerFigureScene(Scene&) {
  Build(20, FigureSkin::Drawing::PerFigure);
}
void BuildPeopleCrowdFullDetailScene(Scene&) {
  Build(20, FigureSkin::Drawing::InstancedFullDetail);
}
void BuildPeopleCrowdEmptyScene(Scene&) {
  // With no rows the loops never run, and what is left is the cost of the set itself.
  Build(0);
}

}  // namespace wh
