// Loads run one after another in the order asked; a load held back at 0.9 holds the queue.
#include "platform/core/SceneManager.h"

#include <algorithm>
#include <climits>

#include "platform/core/Engine.h"

namespace wh {

// Neither scene made here enters buildOrder_, so lookups by name or index do not find them. Both
// count as loaded from the start, and active_ is non-null before the first load.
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

// Defined here because Scene.h only forward-declares SceneBuild, and deleting the unique_ptr
// member needs the complete type.
AsyncOperation::AsyncOperation() = default;
AsyncOperation::~AsyncOperation() = default;

std::shared_ptr<AsyncOperation> AsyncOperation::Manual() {
  auto op = std::make_shared<AsyncOperation>();
  op->manual_ = true;
  return op;
}

// Progress 1.5 is stored as 1 and finishes the load; a later 0.4 sets done_ back to false.
void AsyncOperation::SetManualProgress(float progress) {
  if (!manual_) return;
  progress_ = std::min(progress, 1.0f);
  done_ = progress >= 1.0f;
}

void SceneManager::Register(std::string name, SceneBuilder builder) {
  if (GetSceneByName(name)) {
    Log::Error("Scene '{}' is registered twice; keeping the first", name);
    return;
  }
  auto scene = std::make_unique<Scene>();
  scene->name_ = std::move(name);
  // Taken before the push, so the index equals the scene's position (the third scene gets 2),
  // which GetSceneByBuildIndex relies on.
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

// The loaded check is made when asked, not when the request is carried out, so a scene whose first
// load is still queued is refused.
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

// Goes around the pending queue and ignores allowSceneActivation. INT_MAX items lets RunBuild go
// on until the build's queue is empty, so Activate gets a finished build.
Scene* SceneManager::LoadSceneNow(std::string_view name, LoadSceneMode mode) {
  Scene* scene = GetSceneByName(name);
  if (!scene) {
    Log::Error("Scene '{}' cannot be loaded: it is not in the build order", name);
    return nullptr;
  }
  AsyncOperation op;
  op.scene_ = scene;
  op.mode_ = mode;
  StartBuild(op);
  RunBuild(op, INT_MAX);
  Activate(op);
  return scene;
}

// Unloads finish at once and the loop moves on to the next request, while a load ends the tick
// whether or not it activates. The local shared_ptr keeps the operation alive after pop_front.
void SceneManager::Tick() {
  while (!pending_.empty()) {
    std::shared_ptr<AsyncOperation> op = pending_.front();
    if (op->unload_) {
      Unload(*op->scene_);
      op->done_ = true;
      pending_.pop_front();
      continue;
    }
    if (!op->build_) StartBuild(*op);
    RunBuild(*op, SceneBuild::kItemsPerFrame);
    // The operation stays at the front. If it is only held back, later ticks find no items left
    // and progress rests at 0.9.
    if (!op->build_->Finished() || !op->allowSceneActivation) return;
    pending_.pop_front();
    Activate(*op);
    // One scene takes its place per frame; the next load goes on in the next frame.
    return;
  }
}

void SceneManager::StartBuild(AsyncOperation& op) {
  Scene* scene = op.scene_;
  op.staging_ = std::make_unique<Scene>();
  op.staging_->name_ = scene->name_;
  op.staging_->buildIndex_ = scene->buildIndex_;
  // The builder is handed the real scene, while RunBuild gives the engine the staging scene for
  // the objects being made. A scene without a builder simply builds empty.
  op.build_ = std::make_unique<SceneBuild>(scene->name_, [scene] {
    if (scene->builder_) scene->builder_(*scene);
  });
}

void SceneManager::RunBuild(AsyncOperation& op, int items) {
  SceneBuild& build = *op.build_;
  for (int i = 0; i < items && !build.Finished(); ++i) {
    engine_.RunBuildWork(*op.staging_, op.wakes_, [this, &build] {
      // Saved and put back so that a LoadSceneNow called from inside a work item returns to the
      // outer build. RunNext catches what the item throws, so the restore is reached.
      SceneBuild* outer = currentBuild_;
      currentBuild_ = &build;
      build.RunNext();
      currentBuild_ = outer;
    });
  }
  if (build.Finished()) {
    op.progress_ = 0.9f;
    return;
  }
  // Items queued so far, or as many as the last build of this scene took if that was more;
  // either way below 0.9 until the last item has run.
  const int done = build.ItemsDone();
  // With 3 items done, 1 left and 10 taken last time, the total is 10 and progress 0.27. At least
  // one item is left here, so the total is never zero.
  const int total = std::max(done + build.ItemsLeft(), op.scene_->lastBuildItems_);
  // The maximum keeps progress from falling when an item queues many more: 1 done of 2 gives 0.45,
  // and 2 done of 10 would give 0.18, so 0.45 stays.
  op.progress_ =
      std::max(op.progress_, 0.9f * static_cast<float>(done) / static_cast<float>(total));
}

// The order matters: replaced scenes go first, then the staged objects move in, activation work
// runs, the objects wake, and listeners are told last. LoadedScenes returns its own vector, so
// Unload can change the loaded flags during the loop.
void SceneManager::Activate(AsyncOperation& op) {
  Scene& scene = *op.scene_;
  if (op.mode_ == LoadSceneMode::Single) {
    for (Scene* loaded : LoadedScenes()) {
      if (loaded != kept_.get()) Unload(*loaded);
    }
  } else if (scene.loaded_) {
    Log::Warning("Scene '{}' is already loaded; loading it again replaces it", scene.name_);
    Unload(scene);
  }
  engine_.AdoptStagedObjects(*op.staging_, scene);
  scene.loaded_ = true;
  scene.lastBuildItems_ = op.build_->ItemsDone();
  // An additive load becomes active only when unloading has left no active scene.
  if (op.mode_ == LoadSceneMode::Single || active_ == nullptr) active_ = &scene;
  op.progress_ = 1.0f;
  op.done_ = true;
  // What activation makes goes into the scene too, and wakes after what the build made.
  engine_.RunBuildWork(scene, op.wakes_, [&op] { op.build_->RunActivation(); });
  engine_.WakeBuiltObjects(op.wakes_);
  // Iterates over a copy, so a listener may add or remove listeners while being called. Changes
  // take effect from the next load.
  auto listeners = loadedListeners_;
  for (auto& [id, listener] : listeners) listener(&scene, op.mode_);
}

void SceneManager::Unload(Scene& scene) {
  engine_.DestroySceneObjects(scene);
  scene.loaded_ = false;
  // The first loaded scene in build order takes over. Neither the untitled nor the kept scene is
  // considered, so active_ can end up null.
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
