// A multicast event without arguments (the bus's impact event, the registry's vehicle change):
// listeners subscribe with a function and unsubscribe with the id they got.
#pragma once

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

namespace wh {

class ParameterlessEvent {
 public:
  int AddListener(std::function<void()> listener) {
    (invoking_ > 0 ? added_ : listeners_).emplace_back(nextId_, std::move(listener));
    return nextId_++;
  }
  void RemoveListener(int id) {
    for (auto* list : {&listeners_, &added_}) {
      for (auto& entry : *list) {
        if (entry.first == id) entry = {0, nullptr};
      }
    }
    if (invoking_ == 0) Compact();
  }
  bool HasListeners() const {
    for (const auto* list : {&listeners_, &added_}) {
      for (const auto& entry : *list) {
        if (entry.second) return true;
      }
    }
    return false;
  }
  void Clear() {
    for (auto& entry : listeners_) entry = {0, nullptr};
    added_.clear();
    if (invoking_ == 0) Compact();
  }
  // Raising copies nothing (it runs inside the physics step); listeners removed meanwhile are
  // skipped and dropped afterwards, listeners added meanwhile first hear the next raise.
  void Invoke() {
    ++invoking_;
    const size_t count = listeners_.size();
    for (size_t i = 0; i < count; ++i) {
      if (listeners_[i].second) listeners_[i].second();
    }
    if (--invoking_ == 0) Compact();
  }

 private:
  void Compact() {
    std::erase_if(listeners_, [](const auto& entry) { return !entry.second; });
    for (auto& entry : added_) {
      if (entry.second) listeners_.push_back(std::move(entry));
    }
    added_.clear();
  }
  std::vector<std::pair<int, std::function<void()>>> listeners_;
  std::vector<std::pair<int, std::function<void()>>> added_;
  int nextId_ = 1;
  int invoking_ = 0;
};

}  // namespace wh
