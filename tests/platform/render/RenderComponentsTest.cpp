// Render components as plain data: procedural meshes, material copies, particles and lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace wh {
namespace {

// The shapes are all convex and centred on the origin, which is what lets the winding check below
// treat a face's own position as its outward direction. An off-centre or hollow shape would not
// fit this table.
TEST(MeshBuilderTest, ShapesHaveTheirSizeAndOutwardFaces) {
  struct Case {
    const char* name;
    std::shared_ptr<Mesh> mesh;
    // Full extents, not half: a cylinder of radius 0.5 and height 2 measures 1 x 2 x 1, and the
    // capsule's height of 3 includes its round caps.
    Vector3 size;
  } cases[] = {
      {"box", MeshBuilder::Box({2, 3, 4}), {2, 3, 4}},
      {"rounded box", MeshBuilder::RoundedBox({2, 3, 4}, 0.5f), {2, 3, 4}},
      {"cylinder", MeshBuilder::Cylinder(0.5f, 2.0f), {1, 2, 1}},
      {"sphere", MeshBuilder::Sphere(1.5f), {3, 3, 3}},
      {"capsule", MeshBuilder::Capsule(0.5f, 3.0f), {1, 3, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Mesh& m = *c.mesh;
    const Vector3 size = m.GetBounds().Size();
    EXPECT_NEAR(size.x, c.size.x, 1e-3f);
    EXPECT_NEAR(size.y, c.size.y, 1e-3f);
    EXPECT_NEAR(size.z, c.size.z, 1e-3f);
    // These two are asserts because the loop below indexes the normals by vertex and reads
    // triangle corners in threes; going on after a mismatch could read past the end.
    ASSERT_EQ(m.Normals().size(), m.VertexCount());
    ASSERT_EQ(m.Triangles().size() % 3, 0u);
    // Convex shapes around the origin: every face turns away from the centre and agrees with
    // its vertex normals.
    int inward = 0;
    for (size_t t = 0; t < m.Triangles().size(); t += 3) {
      const Vector3 a = m.Vertices()[m.Triangles()[t]], b = m.Vertices()[m.Triangles()[t + 1]],
                    d = m.Vertices()[m.Triangles()[t + 2]];
      // The order of the corners sets the direction of this product, and its length is twice the
      // triangle's area.
      const Vector3 face = Vector3::Cross(b - a, d - a);
      // Without the skip a collapsed triangle would give a dot product of zero and count as
      // inward.
      if (face.SqrMagnitude() < 1e-12f) continue;  // collapsed triangles at the poles
      // The sum of the corners is three times the face's centre; only the sign matters, so it is
      // not divided. A bad face can count twice, here and against its normal.
      if (Vector3::Dot(face, a + b + d) <= 0.0f) ++inward;
      if (Vector3::Dot(face, m.Normals()[m.Triangles()[t]]) <= 0.0f) ++inward;
    }
    EXPECT_EQ(inward, 0);
  }
}

TEST(MeshBuilderTest, RoadStripFollowsThePath) {
  // Each path point gives a left and a right vertex, so 3 points make 6. Each of the 2 segments
  // gives two triangles, so 4 x 3 = 12 indices.
  auto road = MeshBuilder::RoadStrip({{0, 0, 0}, {0, 0, 10}, {10, 0, 20}}, 6.0f, 0.1f, 0.02f);
  ASSERT_EQ(road->VertexCount(), 6u);
  EXPECT_EQ(road->Triangles().size(), 12u);
  // First cross-section: left edge at x = -3, right at +3, lifted.
  EXPECT_NEAR(road->Vertices()[0].x, -3.0f, 1e-4f);
  EXPECT_NEAR(road->Vertices()[1].x, 3.0f, 1e-4f);
  EXPECT_NEAR(road->Vertices()[0].y, 0.02f, 1e-6f);
  // Vertex 2 opens the second cross-section, since each section takes two vertices.
  EXPECT_NEAR(road->UVs()[2].y, 1.0f, 1e-4f);  // 10 m at 0.1 per metre
  for (size_t t = 0; t < road->Triangles().size(); t += 3) {
    const auto& v = road->Vertices();
    const auto& i = road->Triangles();
    EXPECT_GT(Vector3::Cross(v[i[t + 1]] - v[i[t]], v[i[t + 2]] - v[i[t]]).y, 0.0f) << "faces up";
  }
  // A single point has no direction to lay a strip along; the result is an empty mesh, not a null
  // pointer.
  EXPECT_EQ(MeshBuilder::RoadStrip({{0, 0, 0}}, 6.0f)->VertexCount(), 0u);
}

TEST(RendererMaterialTest, OwnCopyLeavesTheSharedMaterialAlone) {
  Engine engine;
  auto glass = std::make_shared<Material>(Color(0.6f, 0.8f, 1.0f, 0.4f), "Glass");
  glass->blendMode = Material::BlendMode::Transparent;
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  auto* ra = a->AddComponent<MeshRenderer>();
  auto* rb = b->AddComponent<MeshRenderer>();
  // The empty slot 0 puts the glass at index 1, so the calls below also show that a null entry
  // keeps its place.
  ra->SetSharedMaterials({nullptr, glass});
  rb->SetSharedMaterials({nullptr, glass});

  // GetMaterial gives the renderer a copy of its own on first use and returns that same copy
  // afterwards; a new one each time would lose earlier edits.
  Material* own = ra->GetMaterial(1);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(ra->GetMaterial(1), own) << "one copy, made once";
  // Both kinds of state are changed, a plain field and a named property, because a copy that
  // shared either would leak the edit into the glass and so into the other renderer.
  own->color.a = 0.0f;
  own->SetColor("_SpecColor", Color::Red());
  EXPECT_FLOAT_EQ(glass->color.a, 0.4f);
  EXPECT_FALSE(glass->HasColor("_SpecColor"));
  EXPECT_EQ(rb->SharedMaterials()[1], glass);
  EXPECT_EQ(own->GetColor("_SpecColor"), Color::Red());
  EXPECT_TRUE(own->IsTransparent());
  // An index past the two slots yields null and no new material.
  EXPECT_EQ(ra->GetMaterial(5), nullptr);
  // Assigning a shared material replaces the own copy.
  ra->SetSharedMaterial(1, glass);
  // Asking again makes a fresh copy, so the pointer still differs from the glass, while alpha 0.4
  // instead of 0 shows that the earlier edits are gone.
  EXPECT_NE(ra->GetMaterial(1), glass.get());
  EXPECT_FLOAT_EQ(ra->GetMaterial(1)->color.a, 0.4f);
}

TEST(ParticleSystemTest, EmitWithGivenValuesThenAgeAndDie) {
  Engine engine;
  GameObject* go = GameObject::Create("Smoke");
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->playOnAwake = false;
  // With no rate of its own the system holds only what Emit adds, so the counts below can be
  // exact.
  ps->rateOverTime = 0.0f;
  ps->endAlphaMultiplier = 0.0f;
  ps->endSizeMultiplier = 3.0f;

  ParticleSystem::EmitParams params;
  params.position = Vector3(1, 2, 3);
  params.velocity = Vector3(0, 0, 6);
  params.startSize = 2.0f;
  params.startLifetime = 1.0f;
  params.startColor = Color(0.5f, 0.5f, 0.5f, 1.0f);
  params.rotation = 45.0f;
  params.randomSeed = 1234;
  ps->Emit(params, 3);
  ASSERT_EQ(ps->ParticleCount(), 3u);
  // This reference is used only before the engine runs. Later checks ask for the particles again,
  // as ageing and dying may change the storage.
  const auto& p = ps->Particles()[0];
  EXPECT_EQ(p.randomSeed, 1234u);
  EXPECT_FLOAT_EQ(p.rotation, 45.0f);

  engine.RunFor(0.5);
  ASSERT_EQ(ps->ParticleCount(), 3u);
  // Start 3 plus 6 m/s for 0.5 s gives 6. The slack of 0.15 m is 0.025 s of travel, room for time
  // advancing in whole frames.
  EXPECT_NEAR(ps->Particles()[0].position.z, 6.0f, 0.15f);
  EXPECT_NEAR(ps->CurrentColor(ps->Particles()[0]).a, 0.5f, 0.03f);
  // Halfway through its life the size factor is midway between 1 and 3, so 2 x 2 = 4; the alpha
  // above is midway between 1 and 0.
  EXPECT_NEAR(ps->CurrentSize(ps->Particles()[0]), 4.0f, 0.1f);
  // The total of 1.1 s is past the lifetime of 1 s.
  engine.RunFor(0.6);
  EXPECT_EQ(ps->ParticleCount(), 0u);
}

// Drag takes its share of a particle's speed each second: 6 m/s under drag 2 falls to about
// 6 e^-2 within a second and covers about 3 (1 - e^-2) metres.
TEST(ParticleSystemTest, DragSlowsParticlesDown) {
  Engine engine;
  auto* ps = GameObject::Create("Dust")->AddComponent<ParticleSystem>();
  ps->rateOverTime = 0.0f;
  ps->drag = 2.0f;
  ParticleSystem::EmitParams params;
  params.position = Vector3(0, 0, 0);
  params.velocity = Vector3(0, 0, 6);
  // Longer than the simulated second, so particle 0 still exists when it is read.
  params.startLifetime = 5.0f;
  ps->Emit(params, 1);
  // One second in small steps, to stay near the exact curve. Even a plain factor of 1 - 2 x 0.01
  // per step gives 0.98^100 = 0.133 against e^-2 = 0.135, well within the tolerance at 6 m/s.
  for (int i = 0; i < 100; ++i) ps->Simulate(0.01f);
  EXPECT_NEAR(ps->Particles()[0].velocity.z, 6.0f * std::exp(-2.0f), 0.05f);
  EXPECT_NEAR(ps->Particles()[0].position.z, 3.0f * (1.0f - std::exp(-2.0f)), 0.05f);
}

TEST(ParticleSystemTest, PlayStopLoopingAndCapacity) {
  Engine engine;
  GameObject* go = GameObject::Create("Rain");
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->duration = 1.0f;
  ps->looping = false;
  ps->rateOverTime = 100.0f;
  // Outlasts the run that follows, so no particle dies and the live count equals the number
  // emitted: 100 per second for 1 s.
  ps->startLifetime = 10.0f;
  ps->randomSeed = 7;
  EXPECT_TRUE(ps->IsPlaying()) << "plays when enabled";
  engine.RunFor(2.0);
  EXPECT_FALSE(ps->IsPlaying()) << "a one-shot stops after its duration";
  EXPECT_NEAR(static_cast<int>(ps->ParticleCount()), 100, 2) << "emits only within its duration";
  // Playing means emitting; the system stays alive while earlier particles remain.
  EXPECT_TRUE(ps->IsAlive());

  ps->Stop(true);
  ps->looping = true;
  ps->maxParticles = 50;
  ps->Play();
  // Three seconds at 100 per second would emit 300, and none would reach the age of 10 s, so only
  // the cap can hold the count at 50.
  engine.RunFor(3.0);
  EXPECT_TRUE(ps->IsPlaying());
  EXPECT_EQ(ps->ParticleCount(), 50u) << "capped";
  ps->Stop();
  const size_t live = ps->ParticleCount();
  engine.RunFor(0.5);
  EXPECT_EQ(ps->ParticleCount(), live) << "stopped: no new ones, old ones live on";

  // Same seed, same particles.
  GameObject* twin = GameObject::Create("Twin");
  auto* a = twin->AddComponent<ParticleSystem>();
  a->playOnAwake = false;
  a->randomSeed = 99;
  // The seed is set before the first Emit on both systems, so both draw the same sequence and can
  // be compared exactly.
  a->Emit(5);
  auto* b = GameObject::Create("Twin2")->AddComponent<ParticleSystem>();
  b->playOnAwake = false;
  b->randomSeed = 99;
  b->Emit(5);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(a->Particles()[i].velocity, b->Particles()[i].velocity);
    EXPECT_EQ(a->Particles()[i].randomSeed, b->Particles()[i].randomSeed);
  }
}

// Nobody draws or reads a system headless: the render world only banks its time. The first look
// after a long while shows it as a system simulated all along would be: full of particles of
// every age, falling, and moving on from frame to frame.
TEST(ParticleSystemTest, AnUnseenSystemOnlyBanksTimeAndLooksSettledWhenSeen) {
  Engine engine;
  // Both systems get the same settings and seed, so they differ only in being looked at. At 200
  // per second and a mean life of 0.5 s, about 100 particles are alive once settled. With no start
  // speed, vertical velocity comes from gravity alone and so reflects age.
  auto make = [](const char* name) {
    auto* ps = GameObject::Create(name)->AddComponent<ParticleSystem>();
    ps->rateOverTime = 200.0f;
    ps->startLifetime = {0.4f, 0.6f};
    ps->startSpeed = 0.0f;
    ps->gravityModifier = 1.0f;
    ps->randomSeed = 5;
    return ps;
  };
  ParticleSystem* unseen = make("Unseen");
  ParticleSystem* watched = make("Watched");
  for (int i = 0; i < 600; ++i) {
    engine.RunFrame();
    watched->Settle();  // as the renderer does every frame it draws a system
  }
  // This check must come before any read of the unseen system's particles or count, since reading
  // catches up and clears the banked time.
  EXPECT_NEAR(unseen->DeferredTime(), engine.GetClock().Time(), 0.05) << "not simulated";

  auto meanFall = [](const ParticleSystem* ps) {
    float sum = 0.0f;
    for (const auto& p : ps->Particles()) sum += p.velocity.y;
    return ps->ParticleCount() ? sum / static_cast<float>(ps->ParticleCount()) : 0.0f;
  };
  const size_t settled = watched->ParticleCount();
  EXPECT_NEAR(static_cast<float>(unseen->ParticleCount()), static_cast<float>(settled),
              0.1f * static_cast<float>(settled));
  EXPECT_EQ(unseen->DeferredTime(), 0.0f) << "read, so caught up";
  EXPECT_NEAR(meanFall(unseen), meanFall(watched), 0.5f);
  // Each starts at the opposite end of the 0 to 1 range, so any particle can replace it. Catching
  // up with a single burst would give nearly equal ages and fail one of the two limits.
  float youngest = 1.0f, oldest = 0.0f;
  for (const auto& p : unseen->Particles()) {
    youngest = std::min(youngest, p.NormalizedAge());
    oldest = std::max(oldest, p.NormalizedAge());
  }
  EXPECT_LT(youngest, 0.1f);
  EXPECT_GT(oldest, 0.9f);

  std::vector<uint32_t> before;
  for (const auto& p : unseen->Particles()) before.push_back(p.randomSeed);
  // Longer than the longest life of 0.6 s, so every particle noted in `before` must be gone; the
  // random seeds serve as their identities.
  engine.RunFor(0.7);
  EXPECT_NEAR(static_cast<float>(unseen->ParticleCount()), static_cast<float>(settled),
              0.1f * static_cast<float>(settled));
  const auto survivors = std::count_if(
      unseen->Particles().begin(), unseen->Particles().end(),
      [&](const auto& p) { return std::count(before.begin(), before.end(), p.randomSeed) > 0; });
  EXPECT_EQ(survivors, 0) << "not frozen: the old ones died, new ones came";
}

// A streak lies along the particle's travel, its size times the length scale plus the stretch
// seconds of travel long; a local-space system turns the travel with its object. Copies keep it.
TEST(ParticleSystemTest, StretchedParticlesLieAlongTheirTravel) {
  Engine engine;
  GameObject* go = GameObject::Create("Rain");
  go->transform->SetEulerAngles({0.0f, 90.0f, 0.0f});
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->playOnAwake = false;
  ps->renderMode = ParticleSystem::RenderMode::Stretch;
  ps->lengthScale = 2.0f;
  ps->velocityScale = 0.05f;
  ParticleSystem::EmitParams params;
  params.velocity = Vector3(0, -10, 0);
  params.startSize = 0.1f;
  ps->Emit(params, 1);
  Vector3 axis = ps->StretchAxis(ps->Particles()[0]);
  // Size 0.1 x 2 plus 10 m/s x 0.05 s makes 0.7 m, pointing down with the travel.
  EXPECT_NEAR(axis.y, -(0.1f * 2.0f + 10.0f * 0.05f), 1e-4f);
  EXPECT_NEAR(axis.x, 0.0f, 1e-5f);

  ps->simulationSpace = ParticleSystem::SimulationSpace::Local;
  // Removes the world-space particle, so that index 0 is the one emitted next.
  ps->Clear();
  params.velocity = Vector3(0, 0, 10);  // forward of an object turned to face +x
  ps->Emit(params, 1);
  axis = ps->StretchAxis(ps->Particles()[0]);
  EXPECT_NEAR(axis.x, 0.7f, 1e-4f);
  EXPECT_NEAR(axis.z, 0.0f, 1e-4f);

  auto copy = ps->Clone();
  const auto* twin = static_cast<const ParticleSystem*>(copy.get());
  EXPECT_EQ(twin->renderMode, ParticleSystem::RenderMode::Stretch);
  EXPECT_FLOAT_EQ(twin->lengthScale, 2.0f);
  EXPECT_FLOAT_EQ(twin->velocityScale, 0.05f);
}

TEST(LineRendererTest, PointsCountAndBounds) {
  Engine engine;
  auto* line = GameObject::Create("Route")->AddComponent<LineRenderer>();
  line->SetPositions({{0, 0, 0}, {10, 0, 0}});
  line->SetPositionCount(4);
  EXPECT_EQ(line->GetPosition(3), Vector3(10, 0, 0)) << "grows with copies of the last point";
  line->SetPosition(2, {10, 0, 20});
  // Index 9 is past the four points and is ignored; otherwise the bounds below would reach out to
  // 99.
  line->SetPosition(9, {99, 99, 99});
  line->startWidth = line->endWidth = 2.0f;
  // The bounds grow by half the width, 1 m, on each side: x from 0 to -1, z from 20 to 21.
  const Bounds b = line->WorldBounds();
  EXPECT_NEAR(b.Min().x, -1.0f, 1e-4f);
  EXPECT_NEAR(b.Max().z, 21.0f, 1e-4f);
  line->SetPositionCount(1);
  EXPECT_EQ(line->PositionCount(), 1);
}

}  // namespace
}  // namespace wh
