// The news download against a server on 127.0.0.1: a plain answer, redirects within
// the limits and past them, a refused scheme after a redirect, the size cap, the time
// limit (frames keep coming while the server stalls), a body cut short, a refused
// connection and error statuses; plain http only to this machine, and an https server
// whose certificate nobody vouches for.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "notifications/HttpFetch.h"
#include "platform/scene/Entity.h"
#include "support/EngineTest.h"
#include "support/LoopbackServer.h"
#include "support/Recorder.h"

namespace tw::test {
namespace {

// Runs each download the way the game does, as a routine polled once a frame on a host component.
// Fetch steps the engine until the download ends and hands back the finished object, from which a
// test reads the result, body and error. The time limit is a static shared by all fetches, so
// SetUp shortens it and TearDown puts it back.
class HttpFetchTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        host_ = Entity::Create("Host")->AddComponent<Recorder>();
        // Shorter than the 5 s that Fetch waits, so a stalled download ends by its own limit
        // before the loop gives up.
        HttpFetch::TimeoutMilliseconds = 2000;
    }
    void TearDown() override {
        HttpFetch::TimeoutMilliseconds = 10000;
        EngineTest::TearDown();
    }
    // Runs the fetch in a routine, one poll a frame, for at most 5 s of real time.
    std::shared_ptr<HttpFetch> Fetch(const std::string& url,
                                     size_t maxBytes = HttpFetch::MaxFeedBytes) {
        // Shared between the routine and the test, so the result can still be read once the
        // routine is over.
        auto fetch = std::make_shared<HttpFetch>(url, maxBytes);
        host_->StartRoutine(RunHttpFetch(fetch));
        frames_ = 0;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!fetch->IsDone() && std::chrono::steady_clock::now() < until) {
            Step();
            ++frames_;
            // The network needs real time, not frames. The pause also keeps the count meaningful:
            // at most about 1000 frames a second.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // This does not stop the test: after 5 s the unfinished fetch is still returned and the
        // caller's own checks run on it.
        EXPECT_TRUE(fetch->IsDone()) << url;
        return fetch;
    }

    Recorder* host_ = nullptr;
    int frames_ = 0;
};

// The target goes into the Location header as it stands, so it may be a path on the same server or
// a full address with another scheme or host.
LoopbackReply Redirect(const std::string& to) {
    return {"302 Found", "Location: " + to + "\r\n", "", -1, 0};
}

TEST_F(HttpFetchTest, AnAnswerAndRedirectsWithinTheLimitArrive) {
    // /r1 leads to /r2, /r3 and then /feed: three redirects, exactly the number allowed.
    LoopbackServer server({{"/feed", {"200 OK", "", "hello"}},
                           {"/r1", Redirect("/r2")},
                           {"/r2", Redirect("/r3")},
                           {"/r3", Redirect("/feed")}});
    auto direct = Fetch(server.Url("/feed"));
    EXPECT_TRUE(direct->Succeeded()) << direct->Error();
    EXPECT_EQ(direct->Body(), "hello");
    auto redirected = Fetch(server.Url("/r1"));
    EXPECT_TRUE(redirected->Succeeded()) << redirected->Error();
    EXPECT_EQ(redirected->Body(), "hello");
}

TEST_F(HttpFetchTest, EveryFaultFailsWithAReasonAndNoBody) {
    // Starting at /r0 adds a fourth redirect to the same chain, so it fails although /feed would
    // answer. Both big bodies have 2000 bytes against the cap of 1000 given to Fetch below, one of
    // them without a declared length.
    LoopbackServer server({{"/r0", Redirect("/r1")},
                           {"/r1", Redirect("/r2")},
                           {"/r2", Redirect("/r3")},
                           {"/r3", Redirect("/feed")},
                           {"/feed", {"200 OK", "", "x"}},
                           {"/to-file", Redirect("file:///etc/passwd")},
                           {"/to-ftp", Redirect("ftp://127.0.0.1/x")},
                           {"/to-elsewhere", Redirect("http://192.0.2.1:9/x")},
                           {"/big", {"200 OK", "", std::string(2000, 'a')}},
                           {"/big-undeclared", {"200 OK", "", std::string(2000, 'a'), -2}},
                           {"/cut", {"200 OK", "", "half", 100}},
                           {"/missing", {"404 Not Found", "", "no"}},
                           {"/error", {"500 Internal Server Error", "", "no"}}});
    const std::string refused = "http://127.0.0.1:" + std::to_string(LoopbackServer::ClosedPort());
    struct Case {
        std::string url;
        // A piece of text the error must contain. An empty one is found in any string, so for
        // those rows only the check for a non-empty error counts.
        const char* reason;
    };
    const Case cases[] = {
        {server.Url("/r0"), "more than 3 redirects"},
        {server.Url("/to-file"), "not http or https"},
        {server.Url("/to-ftp"), "not http or https"},
        {server.Url("/big"), "larger than 1000 bytes"},
        {server.Url("/big-undeclared"), "larger than 1000 bytes"},
        {server.Url("/cut"), ""},
        {server.Url("/missing"), "answered 404"},
        {server.Url("/error"), "answered 500"},
        {refused + "/feed", ""},
        // Plain http off this machine, asked for or reached by a redirect.
        {server.Url("/to-elsewhere"), "plain http reaches only this machine"},
        {"http://192.0.2.1:9/feed", "not an https address"},
        {"http://127.0.0.1.example/feed", "not an https address"},
        {"file:///etc/passwd", "not an http or https address"},
        {"javascript:alert(1)", "not an http or https address"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        auto fetch = Fetch(c.url, 1000);
        EXPECT_FALSE(fetch->Succeeded());
        // Holds even where the server did send bytes, such as the "no" of the 404 or the "half" of
        // the cut answer.
        EXPECT_TRUE(fetch->Body().empty());
        EXPECT_FALSE(fetch->Error().empty());
        EXPECT_NE(fetch->Error().find(c.reason), std::string::npos) << fetch->Error();
    }
}

// openssl's test server on 127.0.0.1 with a certificate made for this run: right for the
// address, but signed by no one the system trusts.
class SelfSignedServer {
public:
    // If any step fails, pid_ stays at or below 0 or nothing listens on the port; the constructor
    // reports neither, so a test must ask Listening() before it uses the server.
    SelfSignedServer() {
        const std::string key = dir_.Path() + "/key.pem", cert = dir_.Path() + "/cert.pem";
        // The subjectAltName entry matches the address in Url(), so the name is right and only the
        // missing trust is left to refuse. -nodes leaves the key without a passphrase, so the
        // server can start with nobody to type one.
        const std::string make =
            "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 "
            "-subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout " +
            key + " -out " + cert + " >/dev/null 2>&1";
        if (std::system(make.c_str()) != 0) return;
        port_ = LoopbackServer::ClosedPort();
        const std::string accept = "127.0.0.1:" + std::to_string(port_);
        pid_ = fork();
        if (pid_ == 0) {
            freopen("/dev/null", "r", stdin);
            freopen("/dev/null", "w", stdout);
            // On success this replaces the child process and does not return.
            execlp("openssl", "openssl", "s_server", "-quiet", "-www", "-accept", accept.c_str(),
                   "-cert", cert.c_str(), "-key", key.c_str(), nullptr);
            // Reached only when openssl could not be run. _exit skips the exit handlers and stream
            // buffers copied from the test process, which must not run twice.
            _exit(127);
        }
        // Ready once it takes a connection.
        for (int i = 0; i < 500 && !Listening(); ++i) {
            // 500 tries with 20 ms between them wait about 10 s at most.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    ~SelfSignedServer() {
        // kill() with -1 would signal every process this user may signal, and with 0 the test's
        // own process group, so neither value may get past here.
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        // Collects the child so that no zombie remains, and makes sure openssl has ended before
        // dir_, with its key and certificate, is destroyed.
        waitpid(pid_, nullptr, 0);
    }
    bool Listening() const {
        if (pid_ <= 0) return false;
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_port = htons(static_cast<uint16_t>(port_));
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // A real connection is the probe: it succeeds only once the server has bound the port and
        // listens.
        const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0;
        close(fd);
        return ok;
    }
    std::string Url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    TempDir dir_;
    int port_ = 0;
    pid_t pid_ = -1;
};

TEST_F(HttpFetchTest, AServerWithACertificateNobodyVouchesForIsRefused) {
    SelfSignedServer server;
    // Stops the test here, since without a server the fetch would fail too, but for a reason that
    // says nothing about certificates.
    ASSERT_TRUE(server.Listening()) << "openssl could not make a certificate or serve it";
    auto fetch = Fetch(server.Url());
    EXPECT_FALSE(fetch->Succeeded());
    EXPECT_TRUE(fetch->Body().empty());
    EXPECT_EQ(fetch->Error(), "the server's certificate is not trusted for its name");
}

TEST_F(HttpFetchTest, AStalledServerHitsTheTimeLimitWhileFramesGoOn) {
    // Must be set before Fetch starts; the same number comes back in the error text.
    HttpFetch::TimeoutMilliseconds = 300;
    // The answer is held back for 4000 ms, far past the 300 ms limit.
    LoopbackServer server({{"/slow", {"200 OK", "", "late", -1, 4000}}});
    const auto begin = std::chrono::steady_clock::now();
    auto fetch = Fetch(server.Url("/slow"));
    const auto took = std::chrono::steady_clock::now() - begin;
    EXPECT_FALSE(fetch->Succeeded());
    EXPECT_NE(fetch->Error().find("no answer within 300 ms"), std::string::npos) << fetch->Error();
    // 3 s lies below the server's 4 s delay, so passing shows the limit ended the fetch and not
    // the late answer.
    EXPECT_LT(took, std::chrono::seconds(3));
    // The frame loop never waited on the network: many frames ran during the 300 ms.
    EXPECT_GT(frames_, 20);
}

}  // namespace
}  // namespace tw::test
