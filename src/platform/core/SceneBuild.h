// A scene's build spread over frames. The builder runs as the first work item and may queue
// more with `SceneBuild::Then`; the scene manager runs a fixed number of items a frame (a count,
// never a time budget, so a headless run repeats exactly), in the order a build in one go would
// have run them: what an item queues runs right after it, before the items queued earlier.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace wh {

class SceneBuild {
 public:
  using Work = std::function<void()>;
  // Items a load runs each frame; a world that builds in a second still keeps the window
  // moving as long as no one item takes long.
  static constexpr int kItemsPerFrame = 1;

  // Queues `work` behind the item running now (and behind what that item queued before it).
  // Outside a scene's build (a world built in one go for a test or a benchmark) the work runs
  // at once. Both orders agree when a function queues work only in its last statements, so
  // nothing it does afterwards can depend on the queued work having run; write builders so.
  // Queued work outlives the function that queued it: capture by value or shared pointer.
  static void Then(Work work);
  // Runs `work` when the scene takes its place: after the scenes it replaces have gone, before
  // its own objects wake. A builder reaches what lives across scenes (the vehicle registry, the
  // render settings) this way, since while it builds the scene it replaces still runs. Outside
  // a scene's build it runs at once.
  static void WhenActivated(Work work);

  SceneBuild(std::string sceneName, Work first);
  // Runs the next item; what it queues goes ahead of the rest. An item that throws is logged
  // with the scene named and what it queued is dropped. False when nothing was left.
  bool RunNext();
  bool Finished() const { return queue_.empty(); }
  int ItemsDone() const { return done_; }
  int ItemsLeft() const { return static_cast<int>(queue_.size()); }
  // Runs what the items asked to run at activation, in the order asked.
  void RunActivation();

 private:
  std::string sceneName_;
  std::deque<Work> queue_;
  std::vector<Work> added_;
  std::vector<Work> onActivated_;
  int done_ = 0;
};

}  // namespace wh
