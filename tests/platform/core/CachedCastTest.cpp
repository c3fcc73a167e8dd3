// Remembered casts give dynamic_cast's answers, including cross-casts to a second base that sits
// at an offset inside the object, on the first call and on every call after it.
#include <gtest/gtest.h>

#include "platform/core/CachedCast.h"

namespace wh {
namespace {

struct Root {
  virtual ~Root() = default;
};
struct Left : Root {
  int left = 1;
};
struct Handler {
  virtual ~Handler() = default;
  int handled = 2;
};
struct Both : Left, Handler {};
struct Other : Root {};

template <typename T>
void ExpectSameAsDynamicCast(Root* object, const char* what) {
  for (int call = 0; call < 3; ++call) {
    EXPECT_EQ(CachedCast<T>(object), dynamic_cast<T*>(object)) << what << ", call " << call;
  }
}

TEST(CachedCastTest, AnswersAsDynamicCastForEveryPairOfTypes) {
  Left left;
  Both both;
  Other other;
  Root root;
  Root* objects[] = {&left, &both, &other, &root, &both, &left};
  const char* names[] = {"Left", "Both", "Other", "Root", "Both again", "Left again"};
  for (size_t i = 0; i < std::size(objects); ++i) {
    ExpectSameAsDynamicCast<Left>(objects[i], names[i]);
    ExpectSameAsDynamicCast<Handler>(objects[i], names[i]);
    ExpectSameAsDynamicCast<Both>(objects[i], names[i]);
    ExpectSameAsDynamicCast<Other>(objects[i], names[i]);
  }
  // A second object of a known type gets its own address, not the first one's.
  Both another;
  EXPECT_EQ(CachedCast<Handler>(static_cast<Root*>(&another)), static_cast<Handler*>(&another));
  EXPECT_EQ(CachedCast<Handler>(static_cast<Root*>(&both))->handled, 2);
  EXPECT_EQ(CachedCast<Left>(static_cast<Root*>(nullptr)), nullptr);
}

}  // namespace
}  // namespace wh
