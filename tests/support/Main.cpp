#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests assert on log lines through captures; echo only when asked.
    if (!std::getenv("TW_TEST_LOG")) tw::Log::SetEchoToStderr(false);
    return RUN_ALL_TESTS();
}
