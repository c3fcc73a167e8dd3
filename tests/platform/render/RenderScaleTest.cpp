// The render scale: its range, the scaled size, and the stored setting, whose bad values are
// reported and kept rather than reset.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/render/RenderScale.h"
#include "platform/store/KeyValueStore.h"

namespace wh {
namespace {

// Both ends of the range, 0.5 and 1, are valid. NaN needs its own case because every ordering
// comparison with it is false, so a check that only rejects values below or above the limits would
// let it through.
TEST(RenderScaleTest, RangeAndScaledSize) {
  const struct {
    double scale;
    bool valid;
  } cases[] = {{0.5, true},           {0.75, true},
               {1.0, true},           {0.49, false},
               {1.01, false},         {0.0, false},
               {std::nan(""), false}, {std::numeric_limits<double>::infinity(), false}};
  for (const auto& c : cases) EXPECT_EQ(RenderScale::Valid(c.scale), c.valid) << c.scale;
  EXPECT_EQ(RenderScale::Scaled(1280, 0.5f), 640);
  // Half of 721 is 360.5 and rounds up to 361. In the same way a side of 1 gives 0.5 and stays 1,
  // so it does not vanish.
  EXPECT_EQ(RenderScale::Scaled(721, 0.5f), 361);
  EXPECT_EQ(RenderScale::Scaled(720, 1.0f), 720);
  EXPECT_EQ(RenderScale::Scaled(1, 0.5f), 1);
}

// FromStore answers 1 for a value it cannot use and leaves the store untouched, so each bad value
// is read back afterwards to show it is still there.
TEST(RenderScaleTest, StoredSettingIsReadAndABadOneIsKeptButNotUsed) {
  auto store = KeyValueStore::OpenInMemory();
  EXPECT_EQ(RenderScale::FromStore(*store), 1.0f) << "nothing stored";
  store->SetFloat(RenderScale::kStoreKey, 0.75f);
  EXPECT_EQ(RenderScale::FromStore(*store), 0.75f);
  store->SetFloat(RenderScale::kStoreKey, 0.25f);
  EXPECT_EQ(RenderScale::FromStore(*store), 1.0f) << "out of range";
  EXPECT_FLOAT_EQ(store->GetFloat(RenderScale::kStoreKey), 0.25f) << "the bad value was changed";
  store->SetString(RenderScale::kStoreKey, "half");
  EXPECT_EQ(RenderScale::FromStore(*store), 1.0f) << "a string";
  EXPECT_EQ(store->GetString(RenderScale::kStoreKey), "half");
  store->SetInt(RenderScale::kStoreKey, 1);
  EXPECT_EQ(RenderScale::FromStore(*store), 1.0f) << "an integer is not a float setting";
}

}  // namespace
}  // namespace wh
