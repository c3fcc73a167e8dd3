/*
 * Works through a scene's build as a queue, one item per RunNext call. Work given to Then while an
 * item runs is gathered in added_ and put at the front of the queue afterwards: with A and B
 * queued, and A adding A1 and A2, the order is A, A1, A2, B. Work given to WhenActivated waits for
 * RunActivation.
 */
#include "platform/core/SceneBuild.h"

#include <exception>

#include "platform/core/Engine.h"

namespace wh {

namespace {

SceneBuild* CurrentBuild() {
  Engine* engine = Engine::CurrentOrNull();
  return engine ? engine->Scenes().CurrentBuild() : nullptr;
}

}  // namespace

void SceneBuild::Then(Work work) {
  if (SceneBuild* build = CurrentBuild()) {
    build->added_.push_back(std::move(work));
  } else {
    work();
  }
}

void SceneBuild::WhenActivated(Work work) {
  if (SceneBuild* build = CurrentBuild()) {
    build->onActivated_.push_back(std::move(work));
  } else {
    work();
  }
}

void SceneBuild::RunActivation() {
  std::vector<Work> pending = std::move(onActivated_);
  onActivated_.clear();
  for (Work& work : pending) {
    try {
      work();
    } catch (const std::exception& e) {
      Log::Error("Activating scene '{}' failed: {}", sceneName_, e.what());
    }
  }
}

SceneBuild::SceneBuild(std::string sceneName, Work first) : sceneName_(std::move(sceneName)) {
  queue_.push_back(std::move(first));
}

bool SceneBuild::RunNext() {
  if (queue_.empty()) return false;
  Work work = std::move(queue_.front());
  queue_.pop_front();
  added_.clear();
  // Counted before the work runs, so an item that throws still counts as progress.
  ++done_;
  try {
    work();
  } catch (const std::exception& e) {
    Log::Error("Building scene '{}' failed: {}", sceneName_, e.what());
    added_.clear();
  } catch (...) {
    Log::Error("Building scene '{}' failed with an unknown exception", sceneName_);
    added_.clear();
  }
  // In reverse onto the front, so the first queued runs first.
  for (auto it = added_.rbegin(); it != added_.rend(); ++it) queue_.push_front(std::move(*it));
  added_.clear();
  return true;
}

}  // namespace wh
