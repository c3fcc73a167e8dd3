// The build order of named scenes, asynchronous loading and unloading, and the active scene.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/core/SceneBuild.h"

namespace wh {

class Engine;

class SceneManager {
 public:
  static constexpr const char* kKeptSceneName = "DontDestroyOnLoad";

  explicit SceneManager(Engine& engine);
  ~SceneManager();

  // Appends a scene to the build order; the first one registered is the start-up scene.
  void Register(std::string name, SceneBuilder builder);
  int SceneCountInBuildSettings() const { return static_cast<int>(buildOrder_.size()); }

  // Unknown names and indices are logged as errors and return nullptr.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                 LoadSceneMode mode = LoadSceneMode::Single);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex,
                                                 LoadSceneMode mode = LoadSceneMode::Single);
  std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);
  // Builds the scene at once (replacing or added), outside the frame loop; for tools and tests.
  Scene* LoadSceneNow(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);

  // A scene of the build order by name, loaded or not; nullptr when no such scene exists.
  Scene* GetSceneByName(std::string_view name);
  Scene* GetSceneByBuildIndex(int index);
  Scene* GetActiveScene() const { return active_; }
  bool SetActiveScene(Scene* scene);
  std::vector<Scene*> LoadedScenes() const;
  // Where objects kept across loads live.
  Scene* KeptScene() { return kept_.get(); }
  // Holds objects made outside any registered scene (tests, tools).
  Scene* UntitledScene() { return untitled_.get(); }

  int AddSceneLoadedListener(std::function<void(Scene*, LoadSceneMode)> listener);
  void RemoveSceneLoadedListener(int id);

  // Advances pending loads; called by the engine at the end of each frame.
  void Tick();
  bool HasPendingLoads() const { return !pending_.empty(); }
  // The build whose work item is running now; null outside scene builds.
  SceneBuild* CurrentBuild() const { return currentBuild_; }

 private:
  std::shared_ptr<AsyncOperation> Enqueue(Scene* scene, LoadSceneMode mode, bool unload);
  void StartBuild(AsyncOperation& op);
  void RunBuild(AsyncOperation& op, int items);
  void Activate(AsyncOperation& op);
  void Unload(Scene& scene);

  Engine& engine_;
  std::vector<std::unique_ptr<Scene>> buildOrder_;
  std::unique_ptr<Scene> kept_;
  std::unique_ptr<Scene> untitled_;
  Scene* active_ = nullptr;
  std::deque<std::shared_ptr<AsyncOperation>> pending_;
  std::vector<std::pair<int, std::function<void(Scene*, LoadSceneMode)>>> loadedListeners_;
  int nextListenerId_ = 1;
  SceneBuild* currentBuild_ = nullptr;
};

}  // namespace wh
