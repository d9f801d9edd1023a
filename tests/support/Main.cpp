#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "platform/core/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Engines made by tests must not create data folders in the user's home.
    std::string data = (std::filesystem::temp_directory_path() /
                        ("tracewild-test-data-" + std::to_string(::getpid())))
                           .string();
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    // Tests assert on log lines through captures; echo only when asked.
    if (!std::getenv("TW_TEST_LOG")) tw::Log::SetEchoToStderr(false);
    int result = RUN_ALL_TESTS();
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    return result;
}
