// Loads run one after another in the order asked; a load held back at 0.9 holds the queue.
#include "platform/core/SceneManager.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace wh {

SceneManager::SceneManager(Engine& engine) : engine_(engine) {
  kept_ = std::make_unique<Scene>();
  kept_->name_ = kKeptSceneName;
  kept_->loaded_ = true;
  untitled_ = std::make_unique<Scene>();
  untitled_->name_ = "Untitled";
  untitled_->loaded_ = true;
  active_ = untitled_.get();
}

SceneManager::~SceneManager() = default;

void SceneManager::Register(std::string name, SceneBuilder builder) {
  if (GetSceneByName(name)) {
    Log::Error("Scene '{}' is registered twice; keeping the first", name);
    return;
  }
  auto scene = std::make_unique<Scene>();
  scene->name_ = std::move(name);
  scene->buildIndex_ = static_cast<int>(buildOrder_.size());
  scene->builder_ = std::move(builder);
  buildOrder_.push_back(std::move(scene));
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
  for (auto& s : buildOrder_) {
    if (s->name_ == name) return s.get();
  }
  return nullptr;
}

Scene* SceneManager::GetSceneByBuildIndex(int index) {
  if (index < 0 || index >= SceneCountInBuildSettings()) return nullptr;
  return buildOrder_[static_cast<size_t>(index)].get();
}

std::vector<Scene*> SceneManager::LoadedScenes() const {
  std::vector<Scene*> scenes;
  if (untitled_->loaded_) scenes.push_back(untitled_.get());
  for (auto& s : buildOrder_) {
    if (s->loaded_) scenes.push_back(s.get());
  }
  scenes.push_back(kept_.get());
  return scenes;
}

bool SceneManager::SetActiveScene(Scene* scene) {
  if (!scene || !scene->loaded_ || scene == kept_.get()) {
    Log::Error("SetActiveScene: '{}' is not a loaded scene", scene ? scene->name_ : "(none)");
    return false;
  }
  active_ = scene;
  return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name,
                                                             LoadSceneMode mode) {
  Scene* scene = GetSceneByName(name);
  if (!scene) {
    Log::Error("Scene '{}' cannot be loaded: it is not in the build order", name);
    return nullptr;
  }
  return Enqueue(scene, mode, false);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
  Scene* scene = GetSceneByBuildIndex(buildIndex);
  if (!scene) {
    Log::Error("Scene with build index {} cannot be loaded: the build order has {} scenes",
               buildIndex, SceneCountInBuildSettings());
    return nullptr;
  }
  return Enqueue(scene, mode, false);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
  Scene* scene = GetSceneByName(name);
  if (!scene || !scene->loaded_) {
    Log::Error("Scene '{}' cannot be unloaded: it is not loaded", name);
    return nullptr;
  }
  return Enqueue(scene, LoadSceneMode::Additive, true);
}

std::shared_ptr<AsyncOperation> SceneManager::Enqueue(Scene* scene, LoadSceneMode mode,
                                                      bool unload) {
  auto op = std::make_shared<AsyncOperation>();
  op->scene_ = scene;
  op->mode_ = mode;
  op->unload_ = unload;
  pending_.push_back(op);
  return op;
}

Scene* SceneManager::LoadSceneNow(std::string_view name, LoadSceneMode mode) {
  Scene* scene = GetSceneByName(name);
  if (!scene) {
    Log::Error("Scene '{}' cannot be loaded: it is not in the build order", name);
    return nullptr;
  }
  AsyncOperation op;
  op.scene_ = scene;
  op.mode_ = mode;
  Apply(op);
  return scene;
}

void SceneManager::Tick() {
  while (!pending_.empty()) {
    AsyncOperation& op = *pending_.front();
    if (op.unload_) {
      Apply(op);
      pending_.pop_front();
      continue;
    }
    op.progress_ = std::min(0.9f, op.progress_ + kProgressPerFrame);
    if (op.progress_ < 0.9f || !op.allowSceneActivation) return;
    auto keepAlive = pending_.front();
    pending_.pop_front();
    Apply(op);
    // One scene is built per frame; the next waits for the next frame.
    return;
  }
}

void SceneManager::Apply(AsyncOperation& op) {
  Scene& scene = *op.scene_;
  if (op.unload_) {
    Unload(scene);
  } else {
    if (op.mode_ == LoadSceneMode::Single) {
      for (Scene* loaded : LoadedScenes()) {
        if (loaded != kept_.get()) Unload(*loaded);
      }
    } else if (scene.loaded_) {
      Log::Warning("Scene '{}' is already loaded; loading it again replaces it", scene.name_);
      Unload(scene);
    }
    scene.loaded_ = true;
    if (op.mode_ == LoadSceneMode::Single || active_ == nullptr) active_ = &scene;
    engine_.BuildScene(scene);
    op.progress_ = 1.0f;
  }
  op.done_ = true;
  if (!op.unload_) {
    auto listeners = loadedListeners_;
    for (auto& [id, listener] : listeners) listener(&scene, op.mode_);
  }
}

void SceneManager::Unload(Scene& scene) {
  engine_.DestroySceneObjects(scene);
  scene.loaded_ = false;
  if (active_ == &scene) {
    active_ = nullptr;
    for (auto& s : buildOrder_) {
      if (s->loaded_) {
        active_ = s.get();
        break;
      }
    }
  }
}

int SceneManager::AddSceneLoadedListener(std::function<void(Scene*, LoadSceneMode)> listener) {
  int id = nextListenerId_++;
  loadedListeners_.emplace_back(id, std::move(listener));
  return id;
}

void SceneManager::RemoveSceneLoadedListener(int id) {
  std::erase_if(loadedListeners_, [id](auto& entry) { return entry.first == id; });
}

}  // namespace wh
