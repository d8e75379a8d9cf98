/*
 * Fetches http and https addresses with libcurl, without blocking the caller while the bytes
 * travel. Get validates the address, prepares an easy handle and puts it in a queue; nothing moves
 * until Pump starts queued transfers up to the limit on concurrent ones, drives the multi handle
 * and collects those that ended. Finish turns libcurl's result into the response, and Release
 * gives the handle back. The transfers_ map holds a shared reference to each live transfer, which
 * keeps valid the raw pointers held by waiting_ and by libcurl.
 */
#include "platform/engine/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <mutex>

#include "platform/engine/Application.h"

namespace engine {

// State of one request, shared between the client and the HttpRequest handed out. libcurl writes
// into it through raw pointers, so it must stay at one address for as long as easy exists.
struct HttpRequest::Transfer {
    CURL* easy = nullptr;
    HttpResponse response;
    std::size_t limit = 0;
    bool tooLarge = false;
    bool done = false;
    // True from the moment the multi handle accepts the transfer; it decides whether Release must
    // lower moving_ or clear the waiting queue.
    bool moving = false;
    std::array<char, CURL_ERROR_SIZE> errorText{};
};

namespace {

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The stored body stays within the limit, so the subtraction cannot wrap, whereas adding n to the
// size could. With a limit of 10 and 8 bytes stored, a chunk of 3 exceeds the remaining 2 and is
// refused whole.
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<HttpRequest::Transfer*>(user);
    const std::size_t n = size * count;
    if (n > t.limit - t.response.body.size()) {
        t.tooLarge = true;
        return 0;  // aborts the transfer with a write error
    }
    t.response.body.append(data, n);
    return n;
}

// The lower bound matters because libcurl reads 0 as its own default, not as an immediate timeout.
// The upper bound, one day or 86400000 ms, fits even a 32-bit long.
long ClampMs(std::int64_t ms) {
    return static_cast<long>(std::clamp<std::int64_t>(ms, 1, 24LL * 3600 * 1000));
}

}  // namespace

std::string AbsoluteHttpUrl(const std::string& url) {
    GlobalInit();
    CURLU* u = curl_url();
    if (u == nullptr) {
        return {};
    }
    std::string out;
    char* scheme = nullptr;
    char* full = nullptr;
    // The conditions run in order, so scheme is set before it is compared. An address without a
    // scheme fails at the first step, and any failure leaves out empty.
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        (std::string(scheme) == "http" || std::string(scheme) == "https") &&
        curl_url_get(u, CURLUPART_URL, &full, 0) == CURLUE_OK) {
        out = full;
    }
    curl_free(scheme);
    curl_free(full);
    curl_url_cleanup(u);
    return out;
}

#include "platform/engine/HttpRequestMethods.h"  // IWYU pragma: keep

// libcurl (and the TLS library under it, a few megabytes once started) starts with the first
// request: most sessions never make one.
HttpClient::HttpClient() = default;

// Handles leave the multi handle before they are cleaned up, and the multi handle goes last, the
// order libcurl requires. Each unfinished transfer is marked done and Cancelled, so a request
// still sharing it sees an end.
HttpClient::~HttpClient() {
    waiting_.clear();
    for (auto& [easy, t] : transfers_) {
        if (t->moving) {
            curl_multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
        }
        curl_easy_cleanup(t->easy);
        t->easy = nullptr;
        t->done = true;
        t->response.error = HttpError::Cancelled;
        t->response.message = "the HTTP client went away";
    }
    transfers_.clear();
    if (multi_ != nullptr) {
        curl_multi_cleanup(static_cast<CURLM*>(multi_));
    }
}

void HttpClient::Start() {
    if (multi_ == nullptr) {
        GlobalInit();
        multi_ = curl_multi_init();
    }
}

HttpRequest HttpClient::Get(const std::string& url, const HttpOptions& options) {
    auto t = std::make_shared<HttpRequest::Transfer>();
    t->response.finalUrl = url;
    const std::string absolute = AbsoluteHttpUrl(url);
    if (!absolute.empty()) {
        Start();
    }
    if (absolute.empty() || multi_ == nullptr) {
        t->done = true;
        t->response.error = HttpError::BadUrl;
        t->response.message = "\"" + url + "\" is not an http or https address";
        return {this, t, alive_};
    }
    CURL* easy = curl_easy_init();
    if (easy == nullptr) {
        t->done = true;
        t->response.error = HttpError::Network;
        t->response.message = "no transfer could be made";
        return {this, t, alive_};
    }
    t->easy = easy;
    t->limit = options.maxBodyBytes;
    // Built once, on the first request that gets this far; later requests reuse the same text.
    static const std::string agent = Application::productName() + "/" + Application::version();
    curl_easy_setopt(easy, CURLOPT_URL, absolute.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, options.maxRedirects > 0 ? 1L : 0L);
    // A negative count becomes 0, since libcurl takes -1 as unlimited redirects. With 0 the
    // redirect answer itself is the result, and its 3xx status is not an error.
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(std::max(0, options.maxRedirects)));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, ClampMs(options.timeoutMs));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     ClampMs(std::min(options.connectTimeoutMs, options.timeoutMs)));
    // A Content-Length over the limit is refused before any of the body arrives.
    curl_easy_setopt(
        easy, CURLOPT_MAXFILESIZE_LARGE,
        static_cast<curl_off_t>(std::min<std::size_t>(options.maxBodyBytes, std::size_t{1} << 62)));
    // libcurl copies string options, but keeps the pointers given below for the body, the error
    // text and the transfer as they are.
    curl_easy_setopt(easy, CURLOPT_USERAGENT, agent.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->errorText.data());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, t.get());
    transfers_[easy] = t;
    waiting_.push_back(t.get());
    return {this, t, alive_};
}

void HttpClient::Pump() {
    // Also covers a client that has had no valid request, whose multi_ is still null.
    if (transfers_.empty()) {
        return;
    }
    auto* multi = static_cast<CURLM*>(multi_);
    while (moving_ < maxMoving_ && !waiting_.empty()) {
        HttpRequest::Transfer* next = waiting_.front();
        waiting_.pop_front();
        if (curl_multi_add_handle(multi, next->easy) != CURLM_OK) {
            // Release erases the map's reference, so this copy keeps the transfer alive for the
            // writes that follow.
            const std::shared_ptr<HttpRequest::Transfer> keep = transfers_[next->easy];
            Release(*next);
            next->done = true;
            next->response.error = HttpError::Network;
            next->response.message = "the transfer could not be started";
            continue;
        }
        next->moving = true;
        ++moving_;
    }
    int running = 0;
    curl_multi_perform(multi, &running);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
        if (msg->msg != CURLMSG_DONE) {
            continue;
        }
        const auto it = transfers_.find(msg->easy_handle);
        if (it == transfers_.end()) {
            continue;
        }
        // Finish calls Release, which drops the map entry and invalidates it; this copy holds the
        // transfer until Finish returns. The result code is read from msg before the call, because
        // removing the handle invalidates msg too.
        const std::shared_ptr<HttpRequest::Transfer> t = it->second;
        // libcurl reports a finished transfer in this union member.
        Finish(*t, static_cast<int>(
                       msg->data.result));  // NOLINT(cppcoreguidelines-pro-type-union-access)
    }
}

void HttpClient::Finish(HttpRequest::Transfer& t, int curlCode) {
    const auto code = static_cast<CURLcode>(curlCode);
    HttpResponse& r = t.response;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
    char* type = nullptr;
    // The strings from getinfo belong to the easy handle, so they are copied here, before Release
    // frees it.
    if (curl_easy_getinfo(t.easy, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type != nullptr) {
        r.contentType = type;
    }
    char* effective = nullptr;
    if (curl_easy_getinfo(t.easy, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK &&
        effective != nullptr) {
        r.finalUrl = effective;
    }
    if (code == CURLE_OK) {
        // A status of 400 or more keeps its body, so the caller can read the server's explanation;
        // a failed transfer loses its partial body below.
        if (r.status >= 400) {
            r.error = HttpError::Status;
            r.message = "HTTP status " + std::to_string(r.status);
        }
    } else {
        // A refusal in OnBody reaches here only as a general write error, so the flag tells it
        // apart; the other code comes from an announced length over the limit.
        const bool tooLarge = t.tooLarge || code == CURLE_FILESIZE_EXCEEDED;
        r.error = tooLarge                           ? HttpError::TooLarge
                  : code == CURLE_OPERATION_TIMEDOUT ? HttpError::Timeout
                                                     : HttpError::Network;
        r.message = tooLarge ? "the body is over " + std::to_string(t.limit) + " bytes"
                    : t.errorText[0] != '\0' ? std::string(t.errorText.data())
                                             : std::string(curl_easy_strerror(code));
        r.body.clear();
    }
    Release(t);
    t.done = true;
}

// Ends libcurl's part in a transfer, whether running or still queued. Clearing easy first makes a
// second call do nothing. Erasing the map entry may destroy t, so it comes last, and a caller that
// uses t afterwards must hold its own reference.
void HttpClient::Release(HttpRequest::Transfer& t) {
    if (t.easy == nullptr) {
        return;
    }
    CURL* easy = t.easy;
    t.easy = nullptr;
    if (t.moving) {
        t.moving = false;
        --moving_;
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), easy);
    } else {
        std::erase(waiting_, &t);
    }
    curl_easy_cleanup(easy);
    transfers_.erase(easy);
}

}  // namespace engine
