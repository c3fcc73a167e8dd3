// The frame loop and the lifecycle of objects and components.
//
// Frame order: input (then systems' BeginFrame) -> fixed steps (behaviours, then systems, then
// contact callbacks) -> per-frame updates -> routines -> late updates -> systems' late frame and
// drawing -> deferred destruction -> scene loads.
#include "platform/core/Engine.h"

#include <algorithm>
#include <exception>

#include "platform/core/Random.h"
#include "platform/store/KeyValueStore.h"

namespace wh {
namespace {

// Drives a running game: tracks which engine is current, walks systems and behaviours through the
// frame, and takes components through Awake, OnEnable, Start, OnDisable and OnDestroy. Attaching,
// enabling and activating lead to Wake and RaiseEnable, which put a behaviour on running_ and
// pendingStart_. RaiseDisable empties those slots instead of erasing them, because a walk may be
// in progress. Destroy requests queue up until ApplyStructuralChanges, which also closes the
// holes. Waiting work holds ObjectLife handles, whose object pointer is tested before use, since
// hooks may destroy what is waiting.
Engine* currentEngine = nullptr;

// A hook that throws is logged and the game goes on.
template <typename Fn>
void Guarded(const Component* component, const char* hook, Fn&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Error("{} on '{}' threw: {}", hook, component->gameObject->name, e.what());
  } catch (...) {
    Log::Error("{} on '{}' threw an unknown exception", hook, component->gameObject->name);
  }
}

}  // namespace

Engine::Engine(EngineOptions options)
    : options_(options),
      resources_(options.contentDir.empty() ? ResourceLoader::DefaultContentDir()
                                            : options.contentDir),
      routines_(clock_),
      scenes_(*this),
      previous_(currentEngine) {
  currentEngine = this;
  Random::InitState(options_.seed);
  if (options_.persistentStore) {
    std::filesystem::path dir =
        options_.dataDir.empty() ? KeyValueStore::DefaultDataDir() : options_.dataDir;
    store_ = KeyValueStore::OpenFile(dir / KeyValueStore::kFileName);
  } else {
    store_ = KeyValueStore::OpenInMemory();
  }
  // Headless runs (tests, scripts) record the links they would open instead of opening them.
  app_.SetUrlOpeningEnabled(!options_.headless);
  pauseListener_ = app_.AddPauseListener([this](bool paused) { NotifyApplicationPause(paused); });
  frameTimes_.RegisterCommands(console_);
}

Engine::~Engine() {
  // Tear down while this engine is still current, so destructors can reach it.
  Engine* saved = currentEngine;
  currentEngine = this;
  std::vector<GameObject*> roots;
  for (auto& object : objects_) {
    if (object && !object->transform->Parent()) roots.push_back(object.get());
  }
  DestroyObjectTrees(roots);
  objects_.clear();
  systems_.clear();
  foundSystems_.clear();
  currentEngine = (saved == this) ? previous_ : saved;
}

Engine& Engine::Current() {
  if (!currentEngine) {
    Log::Error("No engine is running");
    std::terminate();
  }
  return *currentEngine;
}

Engine* Engine::CurrentOrNull() {
  return currentEngine;
}

void Engine::InsertSystem(std::unique_ptr<EngineSystem> system) {
  // A cached null for this system's type would hide it from GetSystem. Pending systems need the
  // clear as well, because FindSystem searches pendingSystems_ too.
  foundSystems_.clear();
  // A system made while the engine walks its systems (lazily, from inside a callback) joins
  // the walk order once that walk is over.
  if (walkingSystems_ > 0) {
    pendingSystems_.push_back(std::move(system));
    return;
  }
  systems_.push_back(std::move(system));
  // The stable sort keeps systems of equal Order() in the order they were added: with orders 0 and
  // 10 present, a new system of order 0 lands second.
  std::stable_sort(systems_.begin(), systems_.end(),
                   [](auto& a, auto& b) { return a->Order() < b->Order(); });
}

// Walks can nest, so waiting systems join when the outermost one ends. Inserting earlier could
// reallocate or reorder systems_ under a loop.
template <typename Fn>
void Engine::ForEachSystem(Fn&& fn) {
  ++walkingSystems_;
  for (auto& system : systems_) fn(*system);
  if (--walkingSystems_ == 0 && !pendingSystems_.empty()) {
    auto pending = std::move(pendingSystems_);
    pendingSystems_.clear();
    for (auto& system : pending) InsertSystem(std::move(system));
  }
}

// ---------------------------------------------------------------- frame loop

template <typename Hook>
void Engine::ForEachRunning(const char* hookName, Hook&& hook) {
  // Behaviours enabled during the pass join from the next pass on.
  ++iterating_;
  // The count is fixed up front, but the behaviour is read afresh from running_ at each step.
  // Slots can turn null during the pass but do not move, because CompactRunning does nothing while
  // iterating_ is above zero.
  const size_t count = running_.size();
  Behaviour* const* list = running_.data();
  for (size_t k = 0; k < count; ++k) {
    // Behaviours live all over the heap; fetching a few ahead hides most of the misses.
    if (k + 4 < count) __builtin_prefetch(list[k + 4]);
    Behaviour* b = running_[k];
    // A behaviour enabled during Update is still waiting for Start, so it is passed over here and
    // misses this frame's LateUpdate.
    if (b && b->started_) {
      behaviourInHook_ = b;
      hookInProgress_ = hookName;
      Guarded(b, hookName, [&hook, b] { hook(b); });
      behaviourInHook_ = nullptr;
      hookInProgress_ = nullptr;
    }
    list = running_.data();  // a hook may have enabled behaviours and moved the list
  }
  --iterating_;
}

void Engine::RunFrame(double unscaledDelta) {
  FrameTimes::Scope timed(frameTimes_);
  if (frameHooks_.before) frameHooks_.before();
  input_.BeginFrame();
  ForEachSystem([](EngineSystem& s) { s.BeginFrame(); });
  const int steps = clock_.BeginFrame(unscaledDelta);
  for (int i = 0; i < steps; ++i) {
    clock_.BeginFixedStep();
    RunStarts();
    ForEachRunning("FixedUpdate", [](Behaviour* b) { b->FixedUpdate(); });
    ForEachSystem([this](EngineSystem& s) { s.FixedStep(clock_.FixedDeltaTime()); });
    ForEachSystem([](EngineSystem& s) { s.AfterFixedStep(); });
    clock_.EndFixedStep();
  }

  RunStarts();
  ForEachRunning("Update", [](Behaviour* b) { b->Update(); });

  routines_.ResumeDue();

  ForEachRunning("LateUpdate", [](Behaviour* b) { b->LateUpdate(); });

  ForEachSystem([](EngineSystem& s) { s.LateFrame(); });
  if (!options_.headless) {
    ForEachSystem([](EngineSystem& s) { s.Draw(); });
  }
  ApplyStructuralChanges();
  ForEachSystem([](EngineSystem& s) { s.EndFrame(); });
  if (frameHooks_.after) frameHooks_.after();
}

void Engine::ApplyStructuralChanges() {
  ProcessDestroys();
  scenes_.Tick();
  ProcessDestroys();
  CompactRunning();
  if (objectsHaveHoles_) {
    std::erase_if(objects_, [](auto& o) { return o == nullptr; });
    objectsHaveHoles_ = false;
  }
}

void Engine::RunFrames(int count) {
  for (int i = 0; i < count && !QuitRequested(); ++i) RunFrame();
}

void Engine::RunFor(double seconds) {
  // The slack absorbs rounding in the summed frame times. For one second from time 0, a clock at
  // 0.9999999999 is already past the end of 0.999999999, so no extra frame runs.
  const double end = clock_.UnscaledTime() + seconds - 1e-9;
  while (clock_.UnscaledTime() < end && !QuitRequested()) RunFrame();
}

void Engine::RunStarts() {
  // Start may enable further behaviours; they start in the same pass.
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Behaviour* b = pendingStart_[i];
    if (!b || b->started_ || !b->IsActiveAndEnabled()) continue;
    // Set before the call, so a Start that disables and re-enables its own behaviour is not queued
    // again by RaiseEnable, and one that throws is not retried.
    b->started_ = true;
    behaviourInHook_ = b;
    hookInProgress_ = "Start";
    Guarded(b, "Start", [b] { b->Start(); });
    behaviourInHook_ = nullptr;
    hookInProgress_ = nullptr;
  }
  std::erase_if(pendingStart_, [](Behaviour* b) { return !b || b->started_; });
}

void Engine::CompactRunning() {
  if (!runningHasHoles_ || iterating_ > 0) return;
  std::erase(running_, nullptr);
  // With slot 1 of three empty, the behaviour from slot 2 moves to slot 1 and must get runIndex_
  // 1. A stale index would make RaiseDisable empty another behaviour's slot or write past the end.
  for (size_t i = 0; i < running_.size(); ++i) running_[i]->runIndex_ = static_cast<int>(i);
  runningHasHoles_ = false;
}

size_t Engine::RunningBehaviourCount() const {
  return static_cast<size_t>(
      std::count_if(running_.begin(), running_.end(), [](auto* b) { return b; }));
}

// ---------------------------------------------------------------- lifecycle

GameObject* Engine::CreateObject(std::string name, Transform* parent) {
  auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  GameObject* raw = object.get();
  Scene* scene = buildingScene_ ? buildingScene_ : scenes_.GetActiveScene();
  if (!scene) {
    scene = scenes_.UntitledScene();
    scene->loaded_ = true;
  }
  raw->scene_ = scene;
  objects_.push_back(std::move(object));
  auto transform = std::make_unique<Transform>();
  raw->transform = transform.get();
  raw->Attach(std::move(transform), kNoContactHooks);
  if (parent) raw->transform->SetParent(parent, false);
  return raw;
}

// Components on an inactive object are left alone here; PropagateActivity wakes them when the
// object becomes active. A deferral queues the life handle, not the pointer, as the component may
// be gone by then.
void Engine::OnComponentAttached(Component* component) {
  if (wakeDeferralDepth_ > 0) {
    deferredWakes_.push_back(component->Life());
    return;
  }
  if (component->gameObject->ActiveInHierarchy()) Wake(component);
}

// Callers check that the object is active. The enabled flag does not hold back Awake: a disabled
// component on an active object gets Awake but no OnEnable.
void Engine::Wake(Component* component) {
  if (!component->awoken_) {
    // Marked first, so an Awake that toggles the enabled flag and lands back here through
    // OnComponentEnabledChanged does not run twice.
    component->awoken_ = true;
    Guarded(component, "Awake", [component] { component->Awake(); });
    if (!component->Life()->object) return;
  }
  if (component->enabled_ && component->gameObject->ActiveInHierarchy()) RaiseEnable(component);
}

void Engine::RaiseEnable(Component* component) {
  if (component->enabledRaised_ || component->IsDestroyRequested()) return;
  component->enabledRaised_ = true;
  if (auto* b = CachedCast<Behaviour>(component)) {
    // The entry is made before OnEnable runs, so an OnEnable that disables its own behaviour
    // leaves RaiseDisable a valid slot to empty.
    b->runIndex_ = static_cast<int>(running_.size());
    running_.push_back(b);
    if (!b->started_) pendingStart_.push_back(b);
  }
  Guarded(component, "OnEnable", [component] { component->OnEnable(); });
}

void Engine::RaiseDisable(Component* component) {
  if (!component->enabledRaised_) return;
  component->enabledRaised_ = false;
  if (auto* b = CachedCast<Behaviour>(component)) {
    if (b->runIndex_ >= 0) {
      // Erasing would shift the slots that a walk in progress counts on and make the runIndex_ of
      // later behaviours wrong.
      running_[static_cast<size_t>(b->runIndex_)] = nullptr;
      b->runIndex_ = -1;
      runningHasHoles_ = true;
    }
    std::replace(pendingStart_.begin(), pendingStart_.end(), b, static_cast<Behaviour*>(nullptr));
  }
  Guarded(component, "OnDisable", [component] { component->OnDisable(); });
}

void Engine::OnComponentEnabledChanged(Component* component) {
  if (!component->gameObject->ActiveInHierarchy()) return;
  if (component->enabled_) {
    // Components added inside a deferral wake when it ends, not before.
    if (wakeDeferralDepth_ > 0 && !component->awoken_) return;
    Wake(component);
  } else {
    RaiseDisable(component);
  }
}

// Callers pass the state from before their change, so hooks run just when the effective state
// flips. Activating a child under an inactive parent gives false before and after, and raises
// nothing.
void Engine::OnHierarchyActivityMaybeChanged(GameObject* object, bool wasActive) {
  bool isActive = object->ActiveInHierarchy();
  if (isActive != wasActive) PropagateActivity(object, isActive);
}

void Engine::PropagateActivity(GameObject* root, bool active) {
  // Collect first: the hooks may reshape the hierarchy while we go.
  std::vector<GameObject*> affected;
  std::vector<GameObject*> stack{root};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    if (o != root && !o->activeSelf_) continue;  // its subtree keeps its own state
    affected.push_back(o);
    auto& children = o->transform->Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      stack.push_back((*it)->gameObject);
  }
  std::vector<std::shared_ptr<ObjectLife>> components;
  for (GameObject* o : affected) {
    for (auto& c : o->components_) components.push_back(c->Life());
  }
  for (auto& life : components) {
    auto* c = static_cast<Component*>(life->object);
    // An earlier hook in this loop may have destroyed the component or switched its object back,
    // so both are checked right before the call.
    if (!c || c->gameObject->ActiveInHierarchy() != active) continue;
    if (active) {
      if (wakeDeferralDepth_ > 0 && !c->awoken_) continue;
      Wake(c);
    } else {
      RaiseDisable(c);
      // Deactivating an object stops its behaviours' routines too; the disable path in
      // OnComponentEnabledChanged makes no such call.
      if (auto* b = CachedCast<Behaviour>(c)) routines_.StopAllOf(b);
    }
  }
}

Engine::WakeDeferral::WakeDeferral(Engine& engine) : engine_(engine) {
  ++engine_.wakeDeferralDepth_;
}

Engine::WakeDeferral::~WakeDeferral() {
  // Deferrals nest by count: an inner one that ends at depth 2 leaves depth 1 and wakes nothing.
  if (--engine_.wakeDeferralDepth_ == 0) engine_.EndWakeDeferral();
}

void Engine::EndWakeDeferral() {
  // Wakes may attach more components; those wake at once since the deferral is over.
  auto pending = std::move(deferredWakes_);
  deferredWakes_.clear();
  for (auto& life : pending) {
    auto* c = static_cast<Component*>(life->object);
    if (c && !c->IsDestroyRequested() && c->gameObject->ActiveInHierarchy()) Wake(c);
  }
}

void Engine::NotifyApplicationPause(bool paused) {
  std::vector<std::shared_ptr<ObjectLife>> targets;
  for (Behaviour* b : running_) {
    if (b) targets.push_back(b->Life());
  }
  for (auto& life : targets) {
    if (auto* b = static_cast<Behaviour*>(life->object)) {
      Guarded(b, "OnApplicationPause", [b, paused] { b->OnApplicationPause(paused); });
    }
  }
}

// ---------------------------------------------------------------- scenes and copies

void Engine::RunBuildWork(Scene& staging, std::vector<std::shared_ptr<ObjectLife>>& wakes,
                          const std::function<void()>& work) {
  Scene* previousBuilding = buildingScene_;
  buildingScene_ = &staging;
  // The depth is raised by hand because the end of a WakeDeferral would wake the new components at
  // once. Here their handles move to wakes, where WakeBuiltObjects can take them up.
  ++wakeDeferralDepth_;
  work();
  --wakeDeferralDepth_;
  buildingScene_ = previousBuilding;
  // Inside an outer deferral (a scene loaded at once from a builder) they wake with it.
  if (wakeDeferralDepth_ > 0) return;
  for (auto& life : deferredWakes_) wakes.push_back(std::move(life));
  deferredWakes_.clear();
}

void Engine::AdoptStagedObjects(Scene& staging, Scene& scene) {
  for (auto& object : objects_) {
    if (object && object->scene_ == &staging) object->scene_ = &scene;
  }
}

void Engine::WakeBuiltObjects(std::vector<std::shared_ptr<ObjectLife>>& wakes) {
  // In the order they were made, as a build in one go would wake them.
  WakeDeferral deferral(*this);
  // The local deferral wakes these when it ends at the closing brace; if an outer deferral is
  // alive, they wait for that one.
  for (auto& life : wakes) deferredWakes_.push_back(std::move(life));
  wakes.clear();
}

void Engine::DestroySceneObjects(Scene& scene) {
  DestroyObjectTrees(scene.RootObjects());
}

void Engine::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  if (object->transform->Parent()) {
    Log::Warning("DontDestroyOnLoad only works for root objects; '{}' has a parent", object->name);
    return;
  }
  std::vector<GameObject*> stack{object};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->scene_ = scenes_.KeptScene();
    for (Transform* child : o->transform->Children()) stack.push_back(child->gameObject);
  }
}

GameObject* Engine::Instantiate(const Prefab& prefab, const Vector3& position,
                                const Quaternion& rotation, Transform* parent) {
  return BuildPrefab(prefab, parent, [&](GameObject* root) {
    root->transform->SetPositionAndRotation(position, rotation);
  });
}

GameObject* Engine::Instantiate(const Prefab& prefab, Transform* parent) {
  return BuildPrefab(prefab, parent, [](GameObject*) {});
}

// Parenting comes before placing, so the pose is applied to an object that already has its parent.
// The deferral ends on return: unless an outer one is alive, an active copy reaches the caller
// with Awake and OnEnable done and Start still to come.
template <typename Place>
GameObject* Engine::BuildPrefab(const Prefab& prefab, Transform* parent, Place&& place) {
  // The copy wakes when the deferral ends, after it has been placed.
  WakeDeferral deferral(*this);
  GameObject* root = prefab.Build();
  if (!root) {
    Log::Error("Prefab '{}' built nothing", prefab.name);
    return nullptr;
  }
  if (parent) root->transform->SetParent(parent, false);
  place(root);
  return root;
}

namespace {
GameObject* CloneTree(Engine& engine, const GameObject* source, Transform* parent) {
  GameObject* copy = engine.CreateObject(source->name, parent);
  copy->tag = source->tag;
  copy->layer = source->layer;
  copy->SetActive(source->ActiveSelf());
  copy->transform->SetLocalPosition(source->transform->LocalPosition());
  copy->transform->SetLocalRotation(source->transform->LocalRotation());
  copy->transform->SetLocalScale(source->transform->LocalScale());
  for (auto& component : source->Components()) {
    if (component.get() == source->transform) continue;
    if (auto clone = component->Clone()) {
      bool enabled = component->IsEnabled();
      Component* added = copy->AddComponent(std::move(clone));
      // Set after attaching, because SetEnabled reaches the object through gameObject. The
      // deferral is still open, so no OnEnable has been raised that would need undoing.
      if (!enabled) added->SetEnabled(false);
    } else {
      Log::Warning("Copy of '{}' leaves out a component that cannot be copied", source->name);
    }
  }
  for (Transform* child : source->transform->Children())
    CloneTree(engine, child->gameObject, copy->transform);
  return copy;
}
}  // namespace

GameObject* Engine::Instantiate(const GameObject* original, Transform* parent) {
  if (!original) return nullptr;
  GameObject* copy = nullptr;
  {
    WakeDeferral deferral(*this);
    // Built without a parent first. If parent were the original's own transform, attaching the
    // copy now would change the child list that CloneTree is walking.
    copy = CloneTree(*this, original, nullptr);
    copy->name = original->name + " (Clone)";
    if (parent) {
      copy->transform->SetParent(parent, false);
    } else {
      // CloneTree copied local values, which mean something else without the original's parent. A
      // child at local x 1 under a plain parent at x 10 would land at 1, so the copy is moved to
      // 11.
      copy->transform->SetPosition(original->transform->Position());
      copy->transform->SetRotation(original->transform->Rotation());
    }
  }
  return copy;
}

// ---------------------------------------------------------------- destruction

void Engine::Destroy(Object* object, double delay) {
  if (!object || object->destroyRequested_) return;
  if (dynamic_cast<Transform*>(object)) {
    Log::Error("A transform cannot be destroyed on its own; destroy its object instead");
    return;
  }
  // A delayed request leaves the flag clear, so an immediate Destroy in the meantime is still
  // accepted. The leftover entry is dropped once its handle reads null.
  if (delay <= 0.0) object->destroyRequested_ = true;
  destroyQueue_.push_back({object->Life(), clock_.Time() + std::max(0.0, delay)});
}

// Works in rounds, at most 64 per call, so OnDestroy hooks that keep asking for more cannot hold
// up the frame without end. Entries left over stay queued for the next call.
void Engine::ProcessDestroys() {
  // Destroying may ask for more destruction (OnDestroy hooks); loop until none is due.
  for (int guard = 0; guard < 64; ++guard) {
    std::vector<Object*> due;
    const double now = clock_.Time();
    for (auto& entry : destroyQueue_) {
      if (entry.life->object && entry.dueTime <= now) {
        entry.life->object->destroyRequested_ = true;
        due.push_back(entry.life->object);
      }
    }
    // Due entries leave before the hooks run, so requests the hooks add are kept for the next
    // round.
    std::erase_if(destroyQueue_, [now](auto& e) { return !e.life->object || e.dueTime <= now; });
    if (due.empty()) return;
    std::vector<std::shared_ptr<ObjectLife>> lives;
    // Destroying a parent also takes a child that is due, and an object queued twice is listed
    // twice. In both cases the later handle reads null and is skipped.
    for (Object* o : due) lives.push_back(o->Life());
    for (auto& life : lives) {
      if (life->object) DestroyNow(life->object);
    }
  }
}

void Engine::DestroyNow(Object* object) {
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    DestroyObjectTree(go);
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    DestroyComponent(c);
  }
}

void Engine::DestroyComponent(Component* component) {
  GameObject* owner = component->gameObject;
  RaiseDisable(component);
  if (auto* b = CachedCast<Behaviour>(component)) routines_.StopAllOf(b);
  if (component->awoken_) Guarded(component, "OnDestroy", [component] { component->OnDestroy(); });
  owner->Detach(component);
  BumpHierarchyVersion();
}

void Engine::DestroyObjectTree(GameObject* object) {
  DestroyObjectTrees({object});
}

void Engine::DestroyObjectTrees(const std::vector<GameObject*>& roots) {
  std::vector<GameObject*> tree;  // pre-order: parents before children
  for (GameObject* root : roots) {
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
      GameObject* o = stack.back();
      stack.pop_back();
      // Skips an object reached twice, as when roots holds a parent and its child: the child was
      // already collected in the parent's walk.
      if (o->deleting_) continue;
      o->destroyRequested_ = true;
      o->deleting_ = true;
      tree.push_back(o);
      auto& children = o->transform->Children();
      for (auto it = children.rbegin(); it != children.rend(); ++it)
        stack.push_back((*it)->gameObject);
    }
  }
  for (GameObject* o : tree) {
    for (auto& c : o->components_) {
      c->destroyRequested_ = true;
      RaiseDisable(c.get());
      if (auto* b = CachedCast<Behaviour>(c.get())) routines_.StopAllOf(b);
    }
  }
  // A separate pass, so the collected objects have been through RaiseDisable and none is freed yet
  // when the first OnDestroy runs. Hooks can still reach the rest of the tree.
  for (GameObject* o : tree) {
    for (auto& c : o->components_) {
      Component* raw = c.get();
      if (raw->awoken_) Guarded(raw, "OnDestroy", [raw] { raw->OnDestroy(); });
    }
  }
  for (GameObject* root : roots) root->transform->DetachFromParent();
  BumpHierarchyVersion();
  for (GameObject* o : tree) {
    // Links inside the tree are cut before anything is freed, because the loop below frees in
    // objects_ order, which need not follow the hierarchy.
    o->transform->children_.clear();
    o->transform->parent_ = nullptr;
  }
  // One pass over the object list however many trees go.
  for (auto& p : objects_) {
    // The slot stays behind as null until ApplyStructuralChanges closes the gaps, so loops over
    // objects_ must test for null.
    if (p && p->deleting_) p.reset();
  }
  objectsHaveHoles_ = true;
}

}  // namespace wh
