// Signal timing and lamps.
#include "platform/packages/traffic/TrafficLightsGroup.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/LensFlare.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace wh {

// Puts signal posts at the ends of signalled lanes and keeps their lamps in step with the
// network's signals. BuildLamps needs the network set; it records one head per lane entry in the
// phases, and ShowLamps later reads each head's light back from the network. Enabling and
// disabling the component switches the signals on and off, and each fixed step advances them
// before the lamps are redrawn.
void TrafficLightsGroup::BuildLamps() {
  if (!network) return;
  auto pole = std::make_shared<Material>(Color(0.2f, 0.2f, 0.22f), "Signal pole");
  // The meshes and the pole material are made once and shared by all the posts.
  auto poleMesh = MeshBuilder::Box({0.2f, 3.2f, 0.2f});
  auto boxMesh = MeshBuilder::Box({0.4f, 1.1f, 0.3f});
  for (const SignalGroup& group : network->Signals()) {
    for (const SignalPhase& phase : group.phases) {
      for (int laneId : phase.greenLanes) {
        const RoadLane& lane = network->Lane(laneId);
        Vector3 heading = lane.HeadingAt(lane.Length());
        // A quarter turn of the heading on the ground: heading (0, 0, 1) gives right (1, 0, 0).
        Vector3 right{heading.z, 0.0f, -heading.x};
        GameObject* post = GameObject::Create("Signal", transform);
        // The post stands 0.8 m outside the lane's right edge, so 2.3 m from the centre line of a
        // 3 m lane. It is turned against the heading to face the drivers coming up.
        post->transform->SetPositionAndRotation(
            lane.points.back() + right * (0.5f * lane.width + 0.8f),
            Quaternion::LookRotation(-heading));
        GameObject* column = GameObject::Create("Pole", post->transform);
        column->transform->SetLocalPosition({0, 1.6f, 0});
        column->AddComponent<MeshFilter>()->mesh = poleMesh;
        column->AddComponent<MeshRenderer>()->SetSharedMaterial(pole);
        GameObject* box = GameObject::Create("Head", post->transform);
        box->transform->SetLocalPosition({0, 3.4f, 0});
        box->AddComponent<MeshFilter>()->mesh = boxMesh;
        box->AddComponent<MeshRenderer>()->SetSharedMaterial(pole);
        auto lamp = [&](const char* name, float y, Color c) {
          GameObject* go = GameObject::Create(name, post->transform);
          // Local +z points at the drivers; 0.18 puts the lamp just in front of the head, whose
          // face is at 0.15.
          go->transform->SetLocalPosition({0, y, 0.18f});
          auto* flare = go->AddComponent<LensFlare>();
          flare->color = c;
          flare->size = 0.35f;
          return flare;
        };
        heads_.push_back({laneId, lamp("Red", 3.75f, {1, 0.1f, 0.05f}),
                          lamp("Amber", 3.4f, {1, 0.6f, 0.05f}),
                          lamp("Green", 3.05f, {0.1f, 1, 0.3f})});
      }
    }
  }
  ShowLamps();
}

void TrafficLightsGroup::OnEnable() {
  if (network) network->SetSignalsRunning(true);
  ShowLamps();
}

void TrafficLightsGroup::OnDisable() {
  if (network) network->SetSignalsRunning(false);
}

void TrafficLightsGroup::FixedUpdate() {
  if (!network) return;
  network->AdvanceSignals(Time::FixedDeltaTime());
  ShowLamps();
}

void TrafficLightsGroup::ShowLamps() {
  if (!network) return;
  for (const Head& h : heads_) {
    // Off matches none of the three comparisons, so it leaves all the lamps dark.
    SignalLight light = network->LightAtEnd(h.lane);
    h.red->brightness = light == SignalLight::Red ? 1.0f : 0.0f;
    h.amber->brightness = light == SignalLight::Amber ? 1.0f : 0.0f;
    h.green->brightness = light == SignalLight::Green ? 1.0f : 0.0f;
  }
}

}  // namespace wh
