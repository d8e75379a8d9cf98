// HTTP GET in the browser, on emscripten's fetch (XMLHttpRequest underneath). The browser runs
// the transfer; its callbacks only record the outcome, and Pump hands it to the caller on the
// frame after, as libcurl's client does on the desktop. Redirects are followed by the browser,
// which keeps its own limit and does not say where they led (finalUrl stays the address asked
// for); TLS is the browser's.
#include "platform/engine/Http.h"

#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace engine {

struct HttpRequest::Transfer {
    emscripten_fetch_t* fetch = nullptr;
    HttpResponse response;
    std::size_t limit = 0;
    double timeoutMs = 0;
    double startedMs = 0;
    std::string url;
    bool tooLarge = false;
    // The browser has finished (arrived) and the caller has been told (done).
    bool arrived = false;
    bool done = false;
    bool moving = false;
};

namespace {

// The address the browser's own URL parser makes of the text, when it is http or https.
// clang-format off
EM_JS(char*, pelmora_absolute_http_url, (const char* text), {
    try {
        const u = new URL(UTF8ToString(text));
        if (u.protocol != 'http:' && u.protocol != 'https:') return 0;
        const len = lengthBytesUTF8(u.href) + 1;
        const out = _malloc(len);
        stringToUTF8(u.href, out, len);
        return out;
    } catch (e) {
        return 0;
    }
});
// clang-format on

HttpRequest::Transfer* TransferOf(emscripten_fetch_t* fetch) {
    return static_cast<HttpRequest::Transfer*>(fetch->userData);
}

void Arrive(emscripten_fetch_t* fetch, bool success) {
    HttpRequest::Transfer* t = TransferOf(fetch);
    if (t == nullptr || t->arrived) {
        return;
    }
    HttpResponse& r = t->response;
    r.status = fetch->status;
    if (success && !t->tooLarge) {
        r.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
    } else if (t->tooLarge) {
        r.error = HttpError::TooLarge;
        r.message = "the body is over " + std::to_string(t->limit) + " bytes";
    } else if (fetch->status >= 400) {
        r.error = HttpError::Status;
        r.message = "HTTP status " + std::to_string(fetch->status);
        r.body.assign(fetch->data != nullptr ? fetch->data : "",
                      fetch->data != nullptr ? static_cast<std::size_t>(fetch->numBytes) : 0);
    } else if (emscripten_get_now() - t->startedMs >= t->timeoutMs) {
        r.error = HttpError::Timeout;
        r.message = "no answer within " + std::to_string(static_cast<long>(t->timeoutMs)) + " ms";
    } else {
        r.error = HttpError::Network;
        r.message = std::string("the request failed: ") +
                    (fetch->statusText[0] != '\0' ? fetch->statusText : "no answer");
    }
    if (success && r.status >= 400) {
        r.error = HttpError::Status;
        r.message = "HTTP status " + std::to_string(r.status);
    }
    t->arrived = true;
}

void OnSuccess(emscripten_fetch_t* fetch) {
    Arrive(fetch, true);
}

void OnError(emscripten_fetch_t* fetch) {
    Arrive(fetch, false);
}

void OnProgress(emscripten_fetch_t* fetch) {
    HttpRequest::Transfer* t = TransferOf(fetch);
    if (t == nullptr || t->arrived) {
        return;
    }
    const auto sofar = static_cast<std::size_t>(fetch->dataOffset + fetch->numBytes);
    const auto total = static_cast<std::size_t>(fetch->totalBytes);
    if (sofar > t->limit || total > t->limit) {
        t->tooLarge = true;
        Arrive(fetch, false);
    }
}

}  // namespace

std::string AbsoluteHttpUrl(const std::string& url) {
    char* out = pelmora_absolute_http_url(url.c_str());
    if (out == nullptr) {
        return {};
    }
    std::string text(out);
    std::free(out);
    return text;
}

#include "platform/engine/HttpRequestMethods.h"  // IWYU pragma: keep

HttpClient::HttpClient() = default;

HttpClient::~HttpClient() {
    waiting_.clear();
    for (auto& [key, t] : transfers_) {
        if (t->fetch != nullptr) {
            t->fetch->userData = nullptr;
            emscripten_fetch_close(t->fetch);
            t->fetch = nullptr;
        }
        t->done = true;
        t->response.error = HttpError::Cancelled;
        t->response.message = "the HTTP client went away";
    }
    transfers_.clear();
}

void HttpClient::Start() {
    // The browser's network stack is always there; the marker only says a request was asked for.
    multi_ = this;
}

HttpRequest HttpClient::Get(const std::string& url, const HttpOptions& options) {
    auto t = std::make_shared<HttpRequest::Transfer>();
    t->response.finalUrl = url;
    const std::string absolute = AbsoluteHttpUrl(url);
    if (absolute.empty()) {
        t->done = true;
        t->response.error = HttpError::BadUrl;
        t->response.message = "\"" + url + "\" is not an http or https address";
        return {this, t, alive_};
    }
    Start();
    t->url = absolute;
    t->limit = options.maxBodyBytes;
    t->timeoutMs = static_cast<double>(std::max<std::int64_t>(1, options.timeoutMs));
    transfers_[t.get()] = t;
    waiting_.push_back(t.get());
    return {this, t, alive_};
}

void HttpClient::Pump() {
    if (transfers_.empty()) {
        return;
    }
    // Outcomes that came in since the last frame are handed over now, in one place.
    std::vector<HttpRequest::Transfer*> finished;
    for (auto& [key, t] : transfers_) {
        if (t->arrived && !t->done) {
            finished.push_back(t.get());
        }
    }
    for (HttpRequest::Transfer* t : finished) {
        const std::shared_ptr<HttpRequest::Transfer> keep = transfers_[t];
        Release(*t);
        t->done = true;
    }
    while (moving_ < maxMoving_ && !waiting_.empty()) {
        HttpRequest::Transfer* next = waiting_.front();
        waiting_.pop_front();
        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        std::strcpy(attr.requestMethod, "GET");
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        attr.timeoutMSecs = static_cast<unsigned long>(next->timeoutMs);
        attr.userData = next;
        attr.onsuccess = &OnSuccess;
        attr.onerror = &OnError;
        attr.onprogress = &OnProgress;
        next->moving = true;
        next->startedMs = emscripten_get_now();
        ++moving_;
        next->fetch = emscripten_fetch(&attr, next->url.c_str());
        if (next->fetch == nullptr) {
            next->moving = false;
            --moving_;
            next->arrived = true;
            next->response.error = HttpError::Network;
            next->response.message = "the transfer could not be started";
        }
    }
}

void HttpClient::Finish(HttpRequest::Transfer& t, int /*code*/) {
    t.arrived = true;
}

void HttpClient::Release(HttpRequest::Transfer& t) {
    if (t.moving) {
        t.moving = false;
        --moving_;
    } else {
        std::erase(waiting_, &t);
    }
    if (t.fetch != nullptr) {
        t.fetch->userData = nullptr;
        emscripten_fetch_close(t.fetch);
        t.fetch = nullptr;
    }
    transfers_.erase(&t);
}

}  // namespace engine
