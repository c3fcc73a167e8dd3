/*
 * Checks that a LogCapture records formatted lines by level during its own lifetime, ignores
 * earlier lines, and still works while console output is switched off.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"

namespace wh {

TEST(Log, CaptureSeesLinesWrittenWhileItLivesOnly) {
  Log::SetConsoleEnabled(false);
  Log::Info("before");
  {
    LogCapture capture;
    Log::Warning("Wheel {} has no collider", 3);
    Log::Error("boom");
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Wheel 3 has no collider"));
    EXPECT_FALSE(capture.Contains(LogLevel::Info, "Wheel 3"));
    EXPECT_FALSE(capture.Contains("before"));
    EXPECT_EQ(capture.Lines().size(), 2u);
  }
  Log::SetConsoleEnabled(true);
}

}  // namespace wh
