/*
 * Downloads one address into memory without blocking the frame. The constructor checks the address
 * and sets up a libcurl transfer, Poll moves it forward and settles the result, and RunHttpFetch
 * calls Poll once per frame until it returns false. libcurl calls back into OpenSocket and Write
 * during the transfer; they leave flags that Poll turns into a precise error. Every failure goes
 * through Fail, which ends the fetch with a message and no body.
 */
#include "notifications/HttpFetch.h"

#ifndef __EMSCRIPTEN__
#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <mutex>
#endif

#include "notifications/FeedChecks.h"

namespace tw {

#ifdef __EMSCRIPTEN__
// The browser build has no libcurl (a page cannot open sockets): every fetch fails at
// once, so the news stays away there as it does offline.
HttpFetch::HttpFetch(std::string url, size_t maxBytes) : _url(std::move(url)), _maxBytes(maxBytes) {
    // Both cases end the fetch; only the message differs.
    Fail(IsWebAddress(_url) ? "downloads are not part of the browser build"
                            : "not an http or https address");
}

HttpFetch::~HttpFetch() = default;

size_t HttpFetch::Write(char*, size_t, size_t, void*) {
    return 0;
}

bool HttpFetch::Poll() {
    return false;
}
#else
namespace {

void GlobalInit() {
    // libcurl's global set-up must come before its handles are made; call_once keeps it to a
    // single run even if fetches start on several threads.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool IsHttps(const std::string& url) {
    // Only for addresses already known to be http or https: index 4 holds the 's' in "https:", but
    // the colon in "http:". The size test comes first to keep the indexes in range.
    return url.size() >= 8 && (url[4] == 's' || url[4] == 'S') && url[5] == ':';
}

bool IsLoopbackAddress(const curl_sockaddr& address) {
    if (address.family == AF_INET) {
        const auto& in = reinterpret_cast<const sockaddr_in&>(address.addr);
        return (ntohl(in.sin_addr.s_addr) >> 24) == 127;
    }
    if (address.family == AF_INET6) {
        const auto& in6 = reinterpret_cast<const sockaddr_in6&>(address.addr);
        if (IN6_IS_ADDR_LOOPBACK(&in6.sin6_addr)) return true;
        return IN6_IS_ADDR_V4MAPPED(&in6.sin6_addr) && in6.sin6_addr.s6_addr[12] == 127;
    }
    return false;
}

}  // namespace

// Plain http may only reach this machine: a name can resolve anywhere, and a redirect
// from the development feed can point anywhere, so the address is checked as the socket
// for it is opened.
int HttpFetch::OpenSocket(void* self, int, curl_sockaddr* address) {
    auto* fetch = static_cast<HttpFetch*>(self);
    char* current = nullptr;
    // The effective URL is the one in use now, after any redirects, so each hop is judged by its
    // own scheme. If there is none, the stricter http rule applies.
    curl_easy_getinfo(static_cast<CURL*>(fetch->_easy), CURLINFO_EFFECTIVE_URL, &current);
    if (!current || !IsHttps(current)) {
        if (!IsLoopbackAddress(*address)) {
            // libcurl reports the refused socket as a mere connection failure; the flag lets Poll
            // give the real reason.
            fetch->_offMachine = true;
            return CURL_SOCKET_BAD;
        }
    }
    return socket(address->family, address->socktype, address->protocol);
}

HttpFetch::HttpFetch(std::string url, size_t maxBytes) : _url(std::move(url)), _maxBytes(maxBytes) {
    if (!IsWebAddress(_url)) {
        Fail("not an http or https address");
        return;
    }
    if (!IsFetchAddress(_url)) {
        Fail("not an https address (plain http reaches only this machine)");
        return;
    }
    GlobalInit();
    CURL* easy = curl_easy_init();
    CURLM* multi = curl_multi_init();
    // Stored before the check, so that the destructor frees whichever handle was made if the other
    // was not.
    _easy = easy;
    _multi = multi;
    if (!easy || !multi) {
        Fail("the download could not be set up");
        return;
    }
    curl_easy_setopt(easy, CURLOPT_URL, _url.c_str());
    // An https download stays https through its redirects; plain http (this machine
    // only, see OpenSocket) may move up to https.
    const char* protocols = IsHttps(_url) ? "https" : "http,https";
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, protocols);
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
    // libcurl's defaults, set so that no build or environment can turn them off.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // OpenSocket uses plain int, so this captureless lambda supplies the exact types libcurl's
    // callback needs.
    const curl_opensocket_callback open = [](void* self, curlsocktype purpose,
                                             curl_sockaddr* address) -> curl_socket_t {
        return OpenSocket(self, purpose, address);
    };
    curl_easy_setopt(easy, CURLOPT_OPENSOCKETFUNCTION, open);
    // libcurl keeps this pointer, here and for Write, so the object must stay at the same address
    // while the transfer lives.
    curl_easy_setopt(easy, CURLOPT_OPENSOCKETDATA, this);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(MaxRedirects));
    // Limits the whole transfer, redirects included, not each single wait.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, TimeoutMilliseconds);
    // Keeps libcurl from using signals for its timeouts, which would affect the whole process.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Stops a transfer whose announced length is over the limit; Write counts the bytes that
    // really arrive, for answers that announce none.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(_maxBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpFetch::Write);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "TraceTheWild-news/1");
    // The loopback address never goes through a proxy from the environment.
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_multi_add_handle(multi, easy);
    // Reached only by fetches handed to libcurl; refused addresses have returned by now.
    ++_started;
}

// The easy handle must leave the multi handle before it is freed. Destroying an unfinished fetch
// aborts its transfer.
HttpFetch::~HttpFetch() {
    if (_multi && _easy)
        curl_multi_remove_handle(static_cast<CURLM*>(_multi), static_cast<CURL*>(_easy));
    if (_easy) curl_easy_cleanup(static_cast<CURL*>(_easy));
    if (_multi) curl_multi_cleanup(static_cast<CURLM*>(_multi));
}

size_t HttpFetch::Write(char* data, size_t size, size_t count, void* self) {
    auto* fetch = static_cast<HttpFetch*>(self);
    const size_t bytes = size * count;
    // The body never exceeds the limit, so the subtraction cannot wrap, while adding the sizes
    // could. With a limit of 100 and 90 bytes held, 10 more are taken and 11 are refused.
    if (bytes > fetch->_maxBytes - fetch->_body.size()) {
        // A short count makes libcurl end the transfer with a write error.
        fetch->_tooLarge = true;
        return 0;
    }
    fetch->_body.append(data, bytes);
    return bytes;
}
#endif

void HttpFetch::Fail(std::string error) {
    _done = true;
    _error = std::move(error);
    // Drops what had arrived, so a failed fetch never leaves a partial body.
    _body.clear();
}

#ifndef __EMSCRIPTEN__
bool HttpFetch::Poll() {
    // Also covers a fetch that failed in the constructor, which may have no handles to work with.
    if (_done) return false;
    auto* multi = static_cast<CURLM*>(_multi);
    int running = 0;
    // Does what can be done now and returns without waiting for the network.
    if (curl_multi_perform(multi, &running) != CURLM_OK) {
        Fail("the download failed");
        return false;
    }
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        const CURLcode code = msg->data.result;
        long status = 0;
        curl_easy_getinfo(static_cast<CURL*>(_easy), CURLINFO_RESPONSE_CODE, &status);
        // Specific causes are tested before the general code: a body refused by Write arrives here
        // as a plain write error, and a refused socket as a failed connection.
        if (_tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            Fail("larger than " + std::to_string(_maxBytes) + " bytes");
        } else if (code == CURLE_OPERATION_TIMEDOUT) {
            Fail("no answer within " + std::to_string(TimeoutMilliseconds) + " ms");
        } else if (code == CURLE_TOO_MANY_REDIRECTS) {
            Fail("more than " + std::to_string(MaxRedirects) + " redirects");
        } else if (_offMachine) {
            Fail("plain http reaches only this machine; the address is elsewhere");
        } else if (code == CURLE_UNSUPPORTED_PROTOCOL) {
            Fail(IsHttps(_url) ? "redirected to an address that is not https"
                               : "redirected to an address that is not http or https");
        } else if (code == CURLE_PEER_FAILED_VERIFICATION) {
            Fail("the server's certificate is not trusted for its name");
        } else if (code != CURLE_OK) {
            // Whatever has no message of its own gets libcurl's text.
            Fail(curl_easy_strerror(code));
        } else if (status != 200) {
            // After redirects only 200 counts as success; a 204 or a 404 is a failure although the
            // transfer itself went well.
            Fail("the server answered " + std::to_string(status));
        } else {
            _done = true;
        }
        return false;
    }
    // Nothing is running and no result was queued; without this the caller would poll forever.
    if (running == 0 && !_done) Fail("the download ended without an answer");
    return !_done;
}
#endif

// Takes the pointer by value, so the coroutine shares ownership and the fetch outlives a caller
// that lets go. A fetch that has already failed ends the loop without waiting a frame.
Routine RunHttpFetch(std::shared_ptr<HttpFetch> fetch) {
    while (fetch->Poll())
        co_await WaitNextFrame{};
}

}  // namespace tw
