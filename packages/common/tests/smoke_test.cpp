#include <gtest/gtest.h>
#include "common/logger.h"
TEST(Smoke, Lines) { EXPECT_EQ(consoleLogLines("a\n\nb").size(), 2); }
