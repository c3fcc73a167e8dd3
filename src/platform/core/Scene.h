// A named scene of the build order: its builder, whether it is loaded, and its root objects.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace wh {

class GameObject;
class Scene;
class SceneBuild;
struct ObjectLife;

// Creates a scene's objects. Objects made while it runs go into the scene being built, and
// wake only after it returns, so builders set configuration before anything wakes.
using SceneBuilder = std::function<void(Scene&)>;

class Scene {
 public:
  const std::string& Name() const { return name_; }
  // Position in the build order; -1 for the scene of objects kept across loads.
  int BuildIndex() const { return buildIndex_; }
  bool IsLoaded() const { return loaded_; }
  // Root objects in creation order, active or not.
  std::vector<GameObject*> RootObjects() const;

 private:
  friend class SceneManager;
  friend class Engine;
  std::string name_;
  int buildIndex_ = -1;
  bool loaded_ = false;
  SceneBuilder builder_;
  // Work items the last build took, so the next load of the scene can tell its progress.
  int lastBuildItems_ = 0;
};

enum class LoadSceneMode { Single, Additive };

// A scene load in progress. The scene is built over frames into a staging scene that nothing
// finds (progress 0 to 0.9 as its work items run), stops at 0.9 while activation is held back,
// and once allowed takes the place of what it replaces at the end of a frame, its objects wake
// and IsDone turns true.
class AsyncOperation {
 public:
  AsyncOperation();
  ~AsyncOperation();
  AsyncOperation(const AsyncOperation&) = delete;
  AsyncOperation& operator=(const AsyncOperation&) = delete;

  float Progress() const { return progress_; }
  bool IsDone() const { return done_; }
  bool allowSceneActivation = true;
  Scene* TargetScene() const { return scene_; }

  // A load that its owner drives by hand, for stand-ins of loads in tests and tools; the scene
  // manager never touches it.
  static std::shared_ptr<AsyncOperation> Manual();
  // Sets a manual load's progress; 1 or more finishes it. Ignored on the scene manager's loads.
  void SetManualProgress(float progress);

 private:
  friend class SceneManager;
  Scene* scene_ = nullptr;
  LoadSceneMode mode_ = LoadSceneMode::Single;
  float progress_ = 0.0f;
  bool done_ = false;
  bool unload_ = false;
  bool manual_ = false;
  // While building: where the new objects live until activation, the work left, and the
  // components that wake at activation.
  std::unique_ptr<Scene> staging_;
  std::unique_ptr<SceneBuild> build_;
  std::vector<std::shared_ptr<ObjectLife>> wakes_;
};

}  // namespace wh
