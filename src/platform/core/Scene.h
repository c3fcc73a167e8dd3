// A named scene of the build order: its builder, whether it is loaded, and its root objects.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace wh {

class GameObject;
class Scene;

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
};

enum class LoadSceneMode { Single, Additive };

// A scene load in progress. Progress rises over frames and stops at 0.9 while activation is
// held back; once allowed, the scene is built at the end of a frame and IsDone turns true.
class AsyncOperation {
 public:
  float Progress() const { return progress_; }
  bool IsDone() const { return done_; }
  bool allowSceneActivation = true;
  Scene* TargetScene() const { return scene_; }

 private:
  friend class SceneManager;
  Scene* scene_ = nullptr;
  LoadSceneMode mode_ = LoadSceneMode::Single;
  float progress_ = 0.0f;
  bool done_ = false;
  bool unload_ = false;
};

}  // namespace wh
