// The shipped game, run as it is, makes no network connection: no feed address is set.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "notifications/GameFixture.h"
#include "support/EngineTest.h"

namespace tw::test {
namespace {

class NoNetworkByDefaultTest : public GameFixture {};

TEST_F(NoNetworkByDefaultTest, TheShippedSceneStartsNoDownload) {
    const int before = HttpFetch::StartedCount();
    ASSERT_NE(StartGame(), nullptr);
    EXPECT_TRUE(app_->NewsNotify);
    EXPECT_TRUE(app_->NewsUrl.empty());
    Steps(120);
    EXPECT_EQ(HttpFetch::StartedCount(), before);
}

// The real binary under strace: not one internet socket in the whole process tree.
TEST(GameProcessNetworkTest, ADefaultRunOfTheGameOpensNoInternetSocket) {
    if (std::system("strace -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "strace is not installed";
    TempDir dir;
    const std::string trace = dir.Path() + "/trace.txt";
    const std::string command = "XDG_DATA_HOME='" + dir.Path() +
                                "' SDL_AUDIODRIVER=dummy strace -f -qq -e trace=network -o '" +
                                trace + "' '" + TW_TRACEWILD_BINARY +
                                "' --headless --frames 400 >/dev/null 2>&1";
    const int rc = std::system(command.c_str());
    std::ifstream in(trace);
    const std::string calls{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (rc != 0 && calls.empty()) GTEST_SKIP() << "strace cannot trace here (ptrace refused?)";
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(calls.find("AF_INET"), std::string::npos) << calls;
}

}  // namespace
}  // namespace tw::test
