// The one object that owns a running game: scenes and their objects, the clock, input, the
// routine scheduler, the console and the backends (physics, audio, drawing) as systems.
// Game code reaches it through Engine::Current() and the small static facades (Time, Input).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Clock.h"
#include "platform/core/Console.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/FrameTimes.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"
#include "platform/core/ResourceLoader.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"

namespace wh {

class KeyValueStore;

struct EngineOptions {
  bool headless = true;
  // Headless frames last exactly this long, so a run repeats from its seed.
  double frameTime = 1.0 / 60.0;
  uint64_t seed = 0;
  // Progress goes to <dataDir>/progress.sqlite when persistent (empty dataDir: the user's
  // data directory); otherwise, as in tests, it lives in memory only.
  bool persistentStore = false;
  std::filesystem::path dataDir;
  // Tunable data; empty means the content folder of the source tree.
  std::filesystem::path contentDir;
};

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine currently running (the most recently created one still alive).
  static Engine& Current();
  static Engine* CurrentOrNull();

  const EngineOptions& Options() const { return options_; }
  Clock& GetClock() { return clock_; }
  InputState& GetInput() { return input_; }
  SceneManager& Scenes() { return scenes_; }
  RoutineScheduler& Routines() { return routines_; }
  Console& GetConsole() { return console_; }
  Layers& GetLayers() { return layers_; }
  KeyValueStore& Store() { return *store_; }
  Application& App() { return app_; }
  FrameTimes& GetFrameTimes() { return frameTimes_; }
  const ResourceLoader& Resources() const { return resources_; }

  // Systems (backends) are owned by the engine and found by type.
  template <typename T>
  T& AddSystem(std::unique_ptr<T> system) {
    T& ref = *system;
    InsertSystem(std::move(system));
    return ref;
  }
  template <typename T>
  T* GetSystem() const {
    // Per-step code asks for systems all the time; the answer changes only when one is added.
    const std::type_info* key = &typeid(T);
    for (const FoundSystem& found : foundSystems_) {
      if (found.type == key) return static_cast<T*>(found.system);
    }
    T* system = FindSystem<T>();
    foundSystems_.push_back({key, system});
    return system;
  }

  // One frame of `unscaledDelta` seconds; headless runs pass the fixed frame time.
  void RunFrame(double unscaledDelta);
  void RunFrame() { RunFrame(options_.frameTime); }
  void RunFrames(int count);
  // Runs fixed-time frames until `seconds` of unscaled time have passed.
  void RunFor(double seconds);
  // Work around every frame, whoever runs it (a runner, a script command): a desktop window
  // feeds its events in before the frame and presents it after.
  struct FrameHooks {
    std::function<void()> before;
    std::function<void()> after;
  };
  void SetFrameHooks(FrameHooks hooks) { frameHooks_ = std::move(hooks); }
  // The behaviour whose Start, FixedUpdate, Update or LateUpdate is running; null between them.
  // A recorder tells by it whose hands a control was moved by.
  const Behaviour* BehaviourInHook() const { return behaviourInHook_; }
  // That hook's name ("Start", "FixedUpdate", "Update", "LateUpdate"); null between them.
  const char* HookInProgress() const { return hookInProgress_; }
  bool QuitRequested() const { return app_.IsQuitRequested(); }
  void RequestQuit() { app_.Quit(); }

  // Objects.
  GameObject* CreateObject(std::string name, Transform* parent = nullptr);
  // Destroys at the end of the frame (after `delay` seconds of game time, if given).
  void Destroy(Object* object, double delay = 0.0);
  void DontDestroyOnLoad(GameObject* object);
  // Runs the prefab's builder, places the copy and wakes it.
  GameObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                          Transform* parent = nullptr);
  GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
  // Copies a live object and its children with every component that supports copying.
  GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
  const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects_; }

  // While a deferral lives, new components wait; they wake together when the last one ends.
  class WakeDeferral {
   public:
    explicit WakeDeferral(Engine& engine);
    ~WakeDeferral();
    WakeDeferral(const WakeDeferral&) = delete;
    WakeDeferral& operator=(const WakeDeferral&) = delete;

   private:
    Engine& engine_;
  };

  // Raises OnApplicationPause on every awake behaviour.
  void NotifyApplicationPause(bool paused);

  size_t RunningBehaviourCount() const;

  // Bumped whenever an object gains or loses a component or a parent: caches of what lies up
  // an object's hierarchy compare it to know they still hold.
  uint64_t HierarchyVersion() const { return hierarchyVersion_; }
  void BumpHierarchyVersion() { ++hierarchyVersion_; }

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;
  friend class SceneManager;

  template <typename T>
  T* FindSystem() const {
    for (auto& s : systems_) {
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    }
    for (auto& s : pendingSystems_) {
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    }
    return nullptr;
  }
  void InsertSystem(std::unique_ptr<EngineSystem> system);
  template <typename Fn>
  void ForEachSystem(Fn&& fn);
  void OnComponentAttached(Component* component);
  void OnHierarchyActivityMaybeChanged(GameObject* object, bool wasActive);
  void OnComponentEnabledChanged(Component* component);
  void Wake(Component* component);
  void RaiseEnable(Component* component);
  void RaiseDisable(Component* component);
  void PropagateActivity(GameObject* root, bool active);
  void EndWakeDeferral();
  template <typename Place>
  GameObject* BuildPrefab(const Prefab& prefab, Transform* parent, Place&& place);
  // Runs one work item of a scene's build: what it makes goes into `staging` and its
  // components join `wakes` instead of waking.
  void RunBuildWork(Scene& staging, std::vector<std::shared_ptr<ObjectLife>>& wakes,
                    const std::function<void()>& work);
  void AdoptStagedObjects(Scene& staging, Scene& scene);
  void WakeBuiltObjects(std::vector<std::shared_ptr<ObjectLife>>& wakes);
  void DestroySceneObjects(Scene& scene);
  void ProcessDestroys();
  void DestroyNow(Object* object);
  void DestroyObjectTree(GameObject* object);
  void DestroyObjectTrees(const std::vector<GameObject*>& roots);
  template <typename Hook>
  void ForEachRunning(const char* hookName, Hook&& hook);
  void DestroyComponent(Component* component);
  void RunStarts();
  void CompactRunning();
  void ApplyStructuralChanges();

  EngineOptions options_;
  Clock clock_;
  InputState input_;
  Layers layers_;
  std::unique_ptr<KeyValueStore> store_;
  Application app_;
  ResourceLoader resources_;
  int pauseListener_ = 0;
  Console console_;
  RoutineScheduler routines_;
  SceneManager scenes_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  std::vector<std::unique_ptr<EngineSystem>> pendingSystems_;
  int walkingSystems_ = 0;
  // Answers of GetSystem by requested type (a null system too), cleared when one is added.
  struct FoundSystem {
    const std::type_info* type;
    void* system;
  };
  mutable std::vector<FoundSystem> foundSystems_;
  FrameHooks frameHooks_;
  FrameTimes frameTimes_;

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Behaviour*> running_;
  std::vector<Behaviour*> pendingStart_;
  bool runningHasHoles_ = false;
  int iterating_ = 0;
  const Behaviour* behaviourInHook_ = nullptr;
  const char* hookInProgress_ = nullptr;

  int wakeDeferralDepth_ = 0;
  std::vector<std::shared_ptr<ObjectLife>> deferredWakes_;
  Scene* buildingScene_ = nullptr;

  struct PendingDestroy {
    std::shared_ptr<ObjectLife> life;
    double dueTime;
  };
  std::vector<PendingDestroy> destroyQueue_;
  bool objectsHaveHoles_ = false;
  uint64_t hierarchyVersion_ = 1;
  Engine* previous_ = nullptr;
};

// Short static access to the current engine's clock, for game code.
namespace Time {
inline float DeltaTime() {
  return Engine::Current().GetClock().DeltaTime();
}
inline float UnscaledDeltaTime() {
  return Engine::Current().GetClock().UnscaledDeltaTime();
}
inline float FixedDeltaTime() {
  return Engine::Current().GetClock().FixedDeltaTime();
}
inline float TimeScale() {
  return Engine::Current().GetClock().TimeScale();
}
inline void SetTimeScale(float scale) {
  Engine::Current().GetClock().SetTimeScale(scale);
}
inline double SinceStart() {
  return Engine::Current().GetClock().Time();
}
inline double UnscaledSinceStart() {
  return Engine::Current().GetClock().UnscaledTime();
}
inline int64_t FrameCount() {
  return Engine::Current().GetClock().FrameCount();
}
}  // namespace Time

// Short static access to the current engine's input state, for game code.
namespace Input {
inline bool GetKey(Key key) {
  return Engine::Current().GetInput().GetKey(key);
}
inline bool GetKeyDown(Key key) {
  return Engine::Current().GetInput().GetKeyDown(key);
}
inline bool GetKeyUp(Key key) {
  return Engine::Current().GetInput().GetKeyUp(key);
}
inline float GetAxis(std::string_view name) {
  return Engine::Current().GetInput().GetAxis(name);
}
inline Vector3 Acceleration() {
  return Engine::Current().GetInput().Acceleration();
}
}  // namespace Input

// Destroy and DontDestroyOnLoad on the current engine.
inline void Destroy(Object* object, double delay = 0.0) {
  Engine::Current().Destroy(object, delay);
}
inline void DontDestroyOnLoad(GameObject* object) {
  Engine::Current().DontDestroyOnLoad(object);
}

}  // namespace wh
