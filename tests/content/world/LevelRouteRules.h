// The rule both worlds' pick-and-drop levels are designed to: each plays in 2 to 8 minutes, and
// the routes grow from three stops to six or more, level by level.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "content/world/WorldLayout.h"
#include "platform/packages/roads/RouteFinder.h"

namespace wh {

// What a bus takes, as the driver bot measures it over the shipped levels: about half a minute
// at each stop (the approach, one second per passenger off and on, the door) and an average
// of 3.5 m/s on the road between them, lights, bends and pulling away included.
constexpr float kSecondsPerStop = 30.0f;
constexpr float kAverageSpeed = 3.5f;

// The drive from the level's start through every stop in order, along the lanes the navigator
// plans on, and the minutes that drive and the stops take.
inline float LevelMinutes(const WorldLayout& world, const WorldLevelRoute& level,
                          std::string* trouble) {
  RouteFinder finder(*world.roads);
  RoadRoute leg;
  float metres = 0.0f;
  Vector3 from = level.start.position;
  for (int s : level.stops) {
    const WorldStop& stop = world.stops[static_cast<size_t>(s)];
    if (!finder.Find(from, stop.bus.position, leg)) {
      *trouble = "no way to " + stop.name;
      return 0.0f;
    }
    metres += leg.length;
    from = stop.bus.position;
  }
  return (kSecondsPerStop * level.stops.size() + metres / kAverageSpeed) / 60.0f;
}

inline void ExpectLevelsPlayableInTwoToEightMinutes(const WorldLayout& world) {
  ASSERT_EQ(world.levels.size(), 10u);
  size_t previous = 0;
  for (size_t i = 0; i < world.levels.size(); ++i) {
    const WorldLevelRoute& level = world.levels[i];
    EXPECT_GE(level.stops.size(), previous) << "level " << i << ": routes grow level by level";
    previous = level.stops.size();
    std::string trouble;
    const float minutes = LevelMinutes(world, level, &trouble);
    EXPECT_TRUE(trouble.empty()) << "level " << i << ": " << trouble;
    EXPECT_GE(minutes, 2.0f) << "level " << i;
    EXPECT_LE(minutes, 8.0f) << "level " << i;
  }
  EXPECT_EQ(world.levels.front().stops.size(), 3u);
  EXPECT_GE(world.levels.back().stops.size(), 6u);
  EXPECT_LE(world.levels.back().stops.size(), 8u);
}

}  // namespace wh
