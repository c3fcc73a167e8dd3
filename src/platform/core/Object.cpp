// Instance ids are handed out in creation order, which keeps iteration orders reproducible.
#include "platform/core/Object.h"

namespace wh {
namespace {
uint64_t nextObjectId = 1;
}

Object::Object() : life_(std::make_shared<ObjectLife>()), id_(nextObjectId++) {
  life_->object = this;
}

Object::~Object() {
  life_->object = nullptr;
}

}  // namespace wh
