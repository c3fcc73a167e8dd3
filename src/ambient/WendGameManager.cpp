/*
 * Keeps a pool of inactive pedestrians and places them at nodes supplied through the player's
 * activator. Awake books the filling of the pool, and the routine begun in Start makes one attempt
 * every SpawnRate seconds. A successful attempt moves an object from HumanContainer to UsedHumans,
 * or creates a special one, and Configure prepares it for walking. Objects found inactive go back
 * to the pool at the next attempt.
 */
#include "ambient/WendGameManager.h"

#include <algorithm>

#include "ambient/WendHumanTrafficManager.h"
#include "ambient/WendNodeIdentity.h"
#include "ambient/WendSpawnActivator.h"
#include "audio/ISoundManager.h"
#include "game/GamePlayManager.h"
#include "platform/core/Engine.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/packages/pedestrians/PedestrianAgent.h"
#include "platform/packages/pedestrians/PedestrianMobileOptimization.h"
#include "platform/packages/pedestrians/PedestrianPlace.h"
#include "platform/packages/pedestrians/PolicePedestrianController.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Renderer.h"

namespace wh {
namespace {

// A visible node nearer the bus than this share of the radius would pop up in plain sight.
constexpr float kNearVisibleShare = 0.05f;
// A special pedestrian comes when a draw from 0 to SpecialHumanPriority - 1 is below this.
constexpr int kSpecialDrawBelow = 5;

void Remove(std::vector<Ref<GameObject>>& list, const GameObject* object) {
  std::erase_if(list, [object](const Ref<GameObject>& o) { return o.Get() == object; });
}

// A pool reuses a few templates over and over: what one of them lacks is said once.
void LogOnce(bool& logged, const char* text) {
  // The flag belongs to the caller, one for each message, so silencing one leaves the others
  // heard.
  if (logged) return;
  logged = true;
  Log::Info(text);
}

}  // namespace

void WendGameManager::Awake() {
  instance = this;
  // An own generator seeded from the run's seed makes the draws repeatable; a seed of 1 gives
  // 7936.
  rng_.Seed(Engine::Current().Options().seed * 7919u + 17u);
  // The back pointer is set before the keeper is installed, so nobody can reach it without a
  // manager.
  groundKeeper_.manager = this;
  PedestrianGroundKeeper::Install(&groundKeeper_);
  HumanContainer.clear();
  UsedHumans.clear();
  TrashHolder = GameObject::Create("TrashHumans");
  // Until the pool is filled, spawn attempts find HumanContainer empty and return.
  Invoke([this] { FillPool(); }, 1.0);
}

void WendGameManager::Start() {
  tuning_.FleeSpeed = FleeSpeed;
  tuning_.DangerZone = DangerZone;
  tuning_.DeathSpeed = DeathSpeed;
  tuning_.corpseDuration = corpseDuration;
  tuning_.ZebraCrossWaitTime = ZebraCrossWaitTime;
  TakePlayer();
  StartRoutine(SpawnLoop());
}

void WendGameManager::OnDestroy() {
  // A later manager may have taken over `instance` in its own Awake; that registration must
  // survive this one's end.
  if (instance == this) instance = nullptr;
  PedestrianGroundKeeper::Uninstall(&groundKeeper_);
  if (TrashHolder) Destroy(TrashHolder.Get());
}

void WendGameManager::TakePlayer() {
  if (GamePlayManager* level = GamePlayManager::Instance()) Player = level->GetActivePlayer();
}

Routine WendGameManager::SpawnLoop() {
  co_await WaitForSeconds(0.1);
  for (;;) {
    SpawnAttempt();
    // The rate is read anew each round, so a change counts from the next wait.
    co_await WaitForSeconds(SpawnRate);
  }
}

Transform* WendGameManager::PlayerTransform() const {
  return Player ? Player->transform : nullptr;
}

void WendGameManager::OnPedestrianKilled(PedestrianAgent& pedestrian) {
  (void)pedestrian;
}

void WendGameManager::OnPedestrianRunOver(PedestrianAgent& pedestrian) {
  (void)pedestrian;
  if (ISoundManager* sound = ISoundManager::Instance()) sound->YouJustRanover();
}

void WendGameManager::FillPool() {
  // A negative MaxDump counts as zero: cast straight to size_t it would ask for an enormous
  // reservation.
  HumanContainer.reserve(HumanContainer.size() + static_cast<size_t>(std::max(0, MaxDump)));
  for (int32_t i = 0; i < MaxDump; ++i) AddToPool();
}

void WendGameManager::AddToPool() {
  if (HumanPrefab.empty()) return;
  const Prefab& prefab =
      HumanPrefab[static_cast<size_t>(rng_.Range(0, static_cast<int>(HumanPrefab.size())))];
  GameObject* human = Engine::Current().Instantiate(prefab, TrashHolder->transform);
  if (!human) return;
  if (auto* mobile = human->GetComponent<PedestrianMobileOptimization>()) {
    mobile->optimize = !OptimizeMobile;
  } else {
    Log::Warning("{} has no mobile optimisation marker", human->name);
  }
  // Pool entries are kept inactive; SpawnAttempt switches one on when it is placed.
  human->SetActive(false);
  HumanContainer.emplace_back(human);
}

// Leaves both lists before it is destroyed, so neither keeps an entry for it. The replacement is
// drawn from HumanPrefab, even when the one removed was special.
void WendGameManager::DestroyPedestrian(GameObject* pedestrian) {
  if (!pedestrian) return;
  Remove(HumanContainer, pedestrian);
  Remove(UsedHumans, pedestrian);
  AddToPool();
  Destroy(pedestrian);
}

void WendGameManager::ReturnDeactivated() {
  for (auto it = UsedHumans.begin(); it != UsedHumans.end();) {
    GameObject* human = it->Get();
    if (human && !human->ActiveSelf()) {
      HumanContainer.push_back(*it);
      // erase returns the following entry, so only the other branch steps forward.
      it = UsedHumans.erase(it);
    } else {
      ++it;
    }
  }
}

// Needs Player to be set, which SpawnAttempt checks first. A node whose marker is out of view
// passes at any distance. A visible one passes only above 5% of PlayerDistance and up to the whole
// of it: with 100, a distance of 40 passes, while 3 and 120 are both refused.
bool WendGameManager::VisibleTooNear(const WendNodeIdentity& node) const {
  Renderer* marker = node.mesh.Get();
  if (!marker || !marker->IsVisible()) return false;
  const float d = Vector3::Distance(Player->transform->Position(), node.transform->Position());
  return !(d <= PlayerDistance && d > kNearVisibleShare * PlayerDistance);
}

void WendGameManager::SpawnAttempt() {
  ReturnDeactivated();
  // The index drawn from the pool further down needs at least one entry.
  if (HumanContainer.empty() || static_cast<int32_t>(UsedHumans.size()) > MaxCount) return;
  // A bus that came after the start, or a new one after the old was removed.
  if (!Player) TakePlayer();
  WendSpawnActivator* activator = Player ? Player->GetComponent<WendSpawnActivator>() : nullptr;
  if (!activator) {
    Log::Info("SpawnActivator missing on player object");
    return;
  }
  // The activator gets this manager before SpawnPoints is read, so the empty check has to follow
  // the call.
  activator->ActivateHumanSpawnPoint(this);
  if (SpawnPoints.empty()) return;
  WendNodeIdentity* node =
      SpawnPoints[static_cast<size_t>(rng_.Range(0, static_cast<int>(SpawnPoints.size())))];
  // Drawn before the node is checked, so a refused node uses up the same draws; moving this line
  // would change seeded runs.
  const size_t i = static_cast<size_t>(rng_.Range(0, static_cast<int>(HumanContainer.size())));
  PedestrianPlace* place = node->Place();
  // An active place is open for spawning. A node refused for its visibility, one lacking a
  // neighbour and one just used are all closed by clearing the flag.
  if (!place || !place->active) return;
  if (VisibleTooNear(*node)) {
    place->active = false;
    return;
  }
  if (node->NextNode && node->PreNode) {
    GameObject* taken = HumanContainer[i].Get();
    if (!taken) return;
    HumanContainer.erase(HumanContainer.begin() + static_cast<std::ptrdiff_t>(i));
    // Gives 0 or 1: Configure sends 0 in reverse to PreNode and 1 forward to NextNode.
    const int direction = rng_.Range(0, 2);
    const float r = RandomizeSpawnPoint;
    // The braces fix the order of the two draws, x before z, which keeps seeded runs repeatable.
    const Vector3 at =
        node->transform->Position() + Vector3{rng_.Range(-r, r), 0.0f, rng_.Range(-r, r)};
    // The draw happens only when both flags are set. A priority of 20 makes 5 of 20 draws special,
    // one in four; a priority from 1 to 5 makes every draw special.
    const bool special = SpawnSpecificHumans && node->SpecialSpawn &&
                         rng_.Range(0, SpecialHumanPriority) < kSpecialDrawBelow;
    GameObject* placed = nullptr;
    if (special) {
      placed = PlaceSpecial(*node, at);
      // The special pedestrian is a new object, so the pooled one taken above goes back, still
      // inactive.
      HumanContainer.emplace_back(taken);
    } else {
      // Moved before it is switched on, so it does not appear at its old spot first.
      taken->transform->SetPositionAndRotation(at, node->transform->Rotation());
      taken->SetActive(true);
      UsedHumans.emplace_back(taken);
      placed = taken;
    }
    if (placed) Configure(*placed, *node, direction);
  }
  place->active = false;
}

// Needs a node with a place. Returns null when no entry has the node's name and a prefab that
// could be created; the caller then configures nothing.
GameObject* WendGameManager::PlaceSpecial(const WendNodeIdentity& node, const Vector3& at) {
  const std::string& name = node.Place()->specialPedestrianName;
  GameObject* last = nullptr;
  for (const SpecialHumans& special : special_Humans) {
    if (special.HumanName != name || special.HumanPrefab.empty()) continue;
    const Prefab& prefab = special.HumanPrefab[static_cast<size_t>(
        rng_.Range(0, static_cast<int>(special.HumanPrefab.size())))];
    GameObject* human = Engine::Current().Instantiate(prefab, at, node.transform->Rotation());
    if (!human) continue;
    if (auto* agent = human->GetComponent<PedestrianAgent>()) {
      agent->SetLoopAdaptive(special.LoopAdaptive);
      agent->SetLoopDelay(special.LoopDelay);
    }
    UsedHumans.emplace_back(human);
    last = human;
  }
  return last;
}

// Chooses between the two ways of moving, then hands over the walking settings. Components are
// optional, but without a PedestrianAgent it ends before speed, owner and target node are set.
void WendGameManager::Configure(GameObject& human, const WendNodeIdentity& node, int direction) {
  human.transform->SetParent(transform);
  auto* agent = human.GetComponent<PedestrianAgent>();
  auto* controller = human.GetComponent<CharacterController>();
  auto* navigation = human.GetComponent<NavMeshAgent>();
  if (GetNavigation == NavigationType::CharacterController) {
    if (agent) agent->SetUseNavigation(false);
    if (navigation) navigation->SetEnabled(false);
    if (controller) {
      controller->SetEnabled(true);
    } else {
      LogOnce(loggedNoController_, "Controller missing");
    }
  } else {
    if (agent) agent->SetUseNavigation(true);
    if (navigation) {
      navigation->SetEnabled(true);
    } else {
      LogOnce(loggedNoAgent_, "Agent missing");
    }
    if (auto* police = human.GetComponent<PolicePedestrianController>()) {
      police->SetPlayer(Player.Get());
      // In navigation mode only police have their character controller switched off here; on
      // others it stays as it was.
      if (controller) controller->SetEnabled(false);
    }
  }
  if (auto* traffic = human.GetComponent<WendHumanTrafficManager>()) {
    traffic->Player = Player;
    traffic->dist = PlayerDistance;
    traffic->DeleteBasednplayer = OnPlayerPosition;
  }
  if (!agent) return;
  agent->SetManoeuvreAccuracy(ManueverAccuracy);
  agent->SetNavigationAccuracy(PedsNavigationAccuracy);
  agent->SetOwner(this);
  // Equal bounds use MinSpeed without a draw, which leaves the random sequence where it was.
  agent->SetWalkingSpeed(MinSpeed != MaxSpeed ? rng_.Range(MinSpeed, MaxSpeed) : MinSpeed);
  agent->SetReverseDirection(direction == 0);
  agent->SetTargetNode(direction == 1 ? node.NextNode.Get() : node.PreNode.Get());
}

}  // namespace wh
