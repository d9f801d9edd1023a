/*
 * The constructor binds and listens before it starts the thread, so Url and Port are valid once
 * the object exists. Run accepts a connection and hands it to Serve, which reads the request head,
 * looks up its path in the routes and sends the reply. Waits are cut into short slices that
 * recheck stop_, which lets the destructor join the thread soon. The request counter and stop_ are
 * atomic because both threads use them.
 */
#include "support/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace tw::test {

namespace {

int BoundSocket(int& port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("socket failed");
    const int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, so parallel test runs don't collide; getsockname
    // below reads back the choice.
    addr.sin_port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close(fd);
        throw std::runtime_error("bind failed");
    }
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    return fd;
}

void SendAll(int fd, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
        // One send may take only part of the data. MSG_NOSIGNAL turns a client that hung up into
        // an error return instead of a SIGPIPE that would end the test process.
        const ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<size_t>(n);
    }
}

}  // namespace

LoopbackServer::LoopbackServer(std::map<std::string, LoopbackReply> routes, int maxRequests)
    : routes_(std::move(routes)), maxRequests_(maxRequests) {
    listen_ = BoundSocket(port_);
    if (listen(listen_, 8) != 0) throw std::runtime_error("listen failed");
    // Started last, since Run uses the listening socket at once.
    thread_ = std::thread([this] { Run(); });
}

LoopbackServer::~LoopbackServer() {
    // The join must come before the close, because Run still polls listen_ until it sees the flag.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    close(listen_);
}

std::string LoopbackServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int LoopbackServer::ClosedPort() {
    int port = 0;
    const int fd = BoundSocket(port);
    close(fd);  // bound but never listening: connections to it are refused
    return port;
}

bool LoopbackServer::Pause(int milliseconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < until) {
        if (stop_) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void LoopbackServer::Run() {
    while (!stop_ && requests_ < maxRequests_) {
        pollfd p{listen_, POLLIN, 0};
        if (poll(&p, 1, 20) <= 0) continue;
        const int client = accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        // Counted before serving, so a connection that never sends a full request still uses up
        // one of maxRequests_.
        ++requests_;
        Serve(client);
        close(client);
    }
}

void LoopbackServer::Serve(int client) {
    std::string request;
    char buffer[2048];
    // The request head, for at most twenty seconds: the client sends it from the game's
    // frame loop, which a slow or loaded machine can hold for seconds during start-up.
    for (int waited = 0; request.find("\r\n\r\n") == std::string::npos && waited < 20000;) {
        pollfd p{client, POLLIN, 0};
        if (poll(&p, 1, 20) <= 0) {
            waited += 20;
            if (stop_) return;
            continue;
        }
        const ssize_t n = recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        request.append(buffer, static_cast<size_t>(n));
        if (request.size() > 16384) return;
    }
    const size_t start = request.find(' ');
    // "GET /news HTTP/1.1" has spaces at 3 and 9, giving the five characters "/news". Without two
    // spaces the path is empty.
    const size_t end = start == std::string::npos ? start : request.find(' ', start + 1);
    const std::string path =
        end == std::string::npos ? "" : request.substr(start + 1, end - start - 1);
    const auto it = routes_.find(path);
    const LoopbackReply reply =
        it != routes_.end() ? it->second : LoopbackReply{"404 Not Found", "", "", -1, 0};
    if (reply.delayMilliseconds > 0 && !Pause(reply.delayMilliseconds)) return;
    const long length =
        reply.declaredLength == -1 ? static_cast<long>(reply.body.size()) : reply.declaredLength;
    const std::string lengthLine =
        length == -2 ? "" : "Content-Length: " + std::to_string(length) + "\r\n";
    // The extra headers end in their own line breaks, so the lone "\r\n" after them ends the head.
    SendAll(client, "HTTP/1.0 " + reply.status + "\r\n" + lengthLine + "Connection: close\r\n" +
                        reply.headers + "\r\n" + reply.body);
}

}  // namespace tw::test
