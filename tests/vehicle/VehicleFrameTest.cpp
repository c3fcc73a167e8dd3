#include <gtest/gtest.h>

#include <vector>

#include "vehicle/VehicleFrame.h"

namespace wh {
namespace {

TEST(VehicleFrameTest, AxlesTrackAndHeightOfATwoAxleLayout) {
  const std::vector<Vector3> centres = {
      {-1.0f, 0.5f, 3.0f}, {1.0f, 0.5f, 3.0f}, {-1.1f, 0.6f, -2.0f}, {1.1f, 0.6f, -2.0f}};
  const VehicleFrame f = VehicleFrame::FromWheelPositions(centres);
  EXPECT_FLOAT_EQ(f.middlePoint, 0.5f);
  EXPECT_FLOAT_EQ(f.frontPosition, 3.0f);
  EXPECT_FLOAT_EQ(f.rearPosition, -2.0f);
  EXPECT_FLOAT_EQ(f.frontWidth, 1.0f);
  EXPECT_FLOAT_EQ(f.rearWidth, 1.1f);
  EXPECT_FLOAT_EQ(f.baseHeight, 0.55f);
}

TEST(VehicleFrameTest, ThreeAxlesSplitAtTheMeanForwardCoordinate) {
  // Front axle at 4, drive and tag axles at -3 and -4.5: the mean is -1.1667.
  const std::vector<Vector3> centres = {{-1, 0.5f, 4.0f}, {1, 0.5f, 4.0f},   {-1, 0.5f, -3.0f},
                                        {1, 0.5f, -3.0f}, {-1, 0.5f, -4.5f}, {1, 0.5f, -4.5f}};
  const VehicleFrame f = VehicleFrame::FromWheelPositions(centres);
  EXPECT_FLOAT_EQ(f.frontPosition, 4.0f);
  EXPECT_FLOAT_EQ(f.rearPosition, -3.75f);
}

TEST(VehicleFrameTest, WheelsOnOneLineAreAllFrontWheels) {
  // 2.9 is not exact in binary: a float mean of three copies comes out above it and would leave
  // every wheel behind the middle.
  const std::vector<Vector3> centres = {{-1, 0.5f, 2.9f}, {0, 0.5f, 2.9f}, {1, 0.5f, 2.9f}};
  const VehicleFrame f = VehicleFrame::FromWheelPositions(centres);
  EXPECT_EQ(f.middlePoint, 2.9f);
  EXPECT_TRUE(centres[0].z >= f.middlePoint);
  EXPECT_EQ(f.frontPosition, 2.9f);
  EXPECT_FLOAT_EQ(f.rearPosition, f.frontPosition);
  EXPECT_FLOAT_EQ(f.rearWidth, f.frontWidth);
  EXPECT_FLOAT_EQ(f.frontWidth, 2.0f / 3.0f);
}

TEST(VehicleFrameTest, NoWheelsGiveAZeroFrame) {
  const VehicleFrame f = VehicleFrame::FromWheelPositions({});
  EXPECT_EQ(f.frontPosition, 0.0f);
  EXPECT_EQ(f.rearPosition, 0.0f);
  EXPECT_EQ(f.baseHeight, 0.0f);
  EXPECT_EQ(f.middlePoint, 0.0f);
}

}  // namespace
}  // namespace wh
