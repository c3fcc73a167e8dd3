// Base of everything that lives in a scene (objects and their components): a name, an id and
// a shared life record that handles consult to see whether the object still exists.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace wh {

class Object;

// Shared between an object and every handle to it; cleared when the object is really gone.
struct ObjectLife {
  Object* object = nullptr;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  std::string name;

  uint64_t InstanceId() const { return id_; }
  const std::shared_ptr<ObjectLife>& Life() const { return life_; }
  // True between the request to destroy and the end of the frame that carries it out.
  bool IsDestroyRequested() const { return destroyRequested_; }

 private:
  friend class Engine;
  std::shared_ptr<ObjectLife> life_;
  uint64_t id_;
  bool destroyRequested_ = false;
};

}  // namespace wh
