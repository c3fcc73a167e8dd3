// Traffic car extras: where the car looks for the bus ahead, how wide it looks, what it wears
// and how it sounds.
#include "content/traffic/TrafficCarExtras.h"

#include "ambient/TrafficEngineSound.h"
#include "ambient/TrafficVehicleReskin.h"
#include "content/audio/GameAudioMixer.h"
#include "content/audio/Synth.h"
#include "content/audio/VehicleClips.h"
#include "content/traffic/TrafficEngineClips.h"
#include "content/traffic/TrafficLiveries.h"
#include "content/traffic/TrafficRiders.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/packages/traffic/TrafficCarKind.h"
#include "platform/packages/traffic/TrafficVehicle.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "vehicle/HeadLightDippers.h"

namespace wh {
namespace {

void AddHeadlightFlashing(GameObject& car) {
  // The look starts at the car's nose, at the height of a bus's bumper.
  float nose = 2.0f;
  if (Transform* hull = car.transform->Find("Body/Colliders/HullCollider")) {
    if (auto* box = hull->GetComponent<BoxCollider>())
      nose = box->center().z + box->size().z * 0.5f;
  }
  GameObject* origin = GameObject::Create("PlayerCheckOrigin", car.transform);
  origin->transform->SetLocalPosition({0.0f, 1.0f, nose + 0.6f});
  auto* dippers = car.AddComponent<HeadLightDippers>();
  dippers->_playerCheckRaycastOrigin = origin->transform;
  // Its own lane and the lanes beside it: a bus ahead in the car's way or coming towards it.
  dippers->_boxSize = {8.0f, 1.5f, 1.0f};
  dippers->_layerMask = 1u << Engine::Current().GetLayers().NameToLayer("PlayerVehicle");
}

void AddLivery(GameObject& car, const TrafficVehicle& vehicle, const TrafficCarKind& kind) {
  auto* reskin = car.AddComponent<TrafficVehicleReskin>();
  reskin->random.Seed(Synth::SeedFor(car.name));
  reskin->_bodyMesh = vehicle.bodyRenderers;
  reskin->bodyTexures = TrafficLiveries::Of(Engine::Current()).TexturesFor(kind.name);
  reskin->_dayColor = kind.dayColor;
  reskin->_nightColor = kind.nightColor;
  // The livery carries the colour; the paint only lights it.
  if (!reskin->bodyTexures.empty()) {
    for (MeshRenderer* renderer : vehicle.bodyRenderers) {
      if (auto paint = renderer->SharedMaterial()) paint->color = Color::White();
    }
  }
  if (vehicle.isBike) {
    reskin->_isBike = true;
    reskin->_riders = TrafficRiderTemplates();
    reskin->_riderSpawnPos = vehicle.riderSlot;
  }
}

void AddEngineSound(GameObject& car, const TrafficVehicle& vehicle, const TrafficCarKind& kind) {
  Engine& engine = Engine::Current();
  // On the root itself: a node of its own would be one more transform to move every step.
  auto* source = car.AddComponent<AudioSource>();
  const bool van = kind.name == "Van";
  source->clip = vehicle.isBike ? TrafficEngineClips::Of(engine).Loop(TrafficEngineKind::Bike)
                 : van          ? VehicleClips::Of(engine).EngineLoop(BusEngineKind::Diesel)
                                : TrafficEngineClips::Of(engine).Loop(TrafficEngineKind::Petrol);
  source->loop = true;
  source->playOnAwake = true;
  source->spatialBlend = 1.0f;
  source->rolloffMode = AudioRolloffMode::Linear;
  // Quieter than the bus's own idle unless it passes close by.
  source->minDistance = 2.0f;
  source->maxDistance = 50.0f;
  source->dopplerLevel = 0.5f;
  source->outputAudioMixerGroup = SharedGameAudioMixer(engine)->FindGroup(kVehicleGroup);
  auto* sound = car.AddComponent<TrafficEngineSound>();
  sound->vehicle = car.GetComponent<TrafficVehicle>();
  sound->source = source;
  if (vehicle.isBike) {
    sound->idlePitch = 0.5f;
    sound->topVolume = 0.4f;
  } else if (van) {
    sound->idlePitch = 0.4f;
    sound->topPitch = 0.8f;
  }
}

}  // namespace

void AddTrafficCarExtras(GameObject& car) {
  AddHeadlightFlashing(car);
  auto* vehicle = car.GetComponent<TrafficVehicle>();
  if (!vehicle) return;
  const TrafficCarKind& kind =
      TrafficCarKinds()[static_cast<size_t>(vehicle->kind) % kTrafficCarKindCount];
  AddLivery(car, *vehicle, kind);
  AddEngineSound(car, *vehicle, kind);
}

}  // namespace wh
