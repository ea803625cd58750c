/*
 * Checks that NumberText writes -0.05 without a leading zero.
 */
#include <gtest/gtest.h>

#include "textio/number_text.h"

TEST(NumberTextSmoke, SignPositionAndDigits) { EXPECT_EQ(heliovel::NumberText(-0.05), "-.05"); }
