#pragma once
// A small HTTP/1.0 server on 127.0.0.1 for the news tests: one thread, one connection at
// a time, answers from a fixed table of paths. It serves at most `maxRequests`
// connections and stops by itself when destroyed (a stalled reply is cut short then), so
// a test can never hang on it or reach anything but the loopback address.

#include <atomic>
#include <map>
#include <string>
#include <thread>

namespace tw::test {

struct LoopbackReply {
    std::string status = "200 OK";
    std::string headers;  // extra header lines, each ending in "\r\n"
    std::string body;
    // Content-Length sent (-1: the body's size; -2: none, the end of the body is the
    // close); larger than the body: the server closes mid-body.
    long declaredLength = -1;
    // Waits this long before answering (cut short when the server stops).
    int delayMilliseconds = 0;
};

class LoopbackServer {
public:
    explicit LoopbackServer(std::map<std::string, LoopbackReply> routes, int maxRequests = 16);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // "http://127.0.0.1:<port>" + path.
    std::string Url(const std::string& path = "") const;
    int Port() const { return port_; }
    int Requests() const { return requests_.load(); }

    // A port on 127.0.0.1 that nothing listens on (connections are refused).
    static int ClosedPort();

private:
    void Run();
    void Serve(int client);
    bool Pause(int milliseconds);

    std::map<std::string, LoopbackReply> routes_;
    int maxRequests_;
    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::thread thread_;
};

}  // namespace tw::test
