#pragma once
// One download over http or https, driven without blocking: the transfer advances only
// inside Poll(), which never waits on the network, so a stepped routine can call it once
// per frame (RunHttpFetch below does).
//
// Safe by construction for addresses from outside: only https, with the certificate and
// the host name verified, and plain http only to this machine (the development feed;
// checked on every connection, redirects included); an https download is never
// redirected to plain http. At most 3 redirects, TimeoutMilliseconds for the whole
// transfer (10 s by
// default), the body capped at `maxBytes` (a larger body fails the fetch; nothing of it
// is kept), and a status other than 200 is a failure. A failure leaves Body() empty and
// Error() saying why.
//
// Cost: one libcurl handle per fetch; the body is kept in memory (at most maxBytes).

#include <cstddef>
#include <memory>
#include <string>

#include "platform/scene/Routine.h"

struct curl_sockaddr;

namespace tw {

class HttpFetch {
public:
    // Limits the news uses: the feed text and a picture.
    static constexpr size_t MaxFeedBytes = 256 * 1024;
    static constexpr size_t MaxPictureBytes = 4 * 1024 * 1024;
    static constexpr int MaxRedirects = 3;
    // The whole transfer, connection included. Shared; tests shorten it.
    inline static long TimeoutMilliseconds = 10000;

    // Starts the transfer (an address that is not http(s) fails at once).
    HttpFetch(std::string url, size_t maxBytes);
    ~HttpFetch();
    HttpFetch(const HttpFetch&) = delete;
    HttpFetch& operator=(const HttpFetch&) = delete;

    // Advances the transfer without waiting; true while it still runs.
    bool Poll();
    bool IsDone() const { return _done; }
    bool Succeeded() const { return _done && _error.empty(); }
    const std::string& Body() const { return _body; }
    const std::string& Error() const { return _error; }
    const std::string& Url() const { return _url; }

    // Transfers started in this process (test hook: a run without a feed starts none).
    static int StartedCount() { return _started; }

private:
    static size_t Write(char* data, size_t size, size_t count, void* self);
#ifndef __EMSCRIPTEN__
    // The socket for a connection, or -1 (refused) for plain http off this machine.
    static int OpenSocket(void* self, int purpose, curl_sockaddr* address);
#endif
    void Fail(std::string error);

    std::string _url;
    size_t _maxBytes;
    std::string _body;
    std::string _error;
    bool _done = false;
    bool _tooLarge = false;
    bool _offMachine = false;
    void* _easy = nullptr;
    void* _multi = nullptr;
    inline static int _started = 0;
};

// Polls `fetch` once per frame until it is done.
Routine RunHttpFetch(std::shared_ptr<HttpFetch> fetch);

}  // namespace tw
