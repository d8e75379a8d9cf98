#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>

namespace engine {

// How a GET ended. Everything but None is a failure; Status keeps the body the server sent.
enum class HttpError {
    None,
    BadUrl,     // the address does not parse, or is not http or https
    Network,    // refused, reset, unresolvable, a reply that is not HTTP, too many redirects, TLS
    Timeout,    // the whole transfer took longer than its limit
    TooLarge,   // the body passed its size limit
    Status,     // the server answered with a status of 400 or more
    Cancelled,  // the client went away first
};

struct HttpOptions {
    // The whole transfer, connection included.
    std::int64_t timeoutMs = 30'000;
    std::int64_t connectTimeoutMs = 10'000;
    int maxRedirects = 5;
    std::size_t maxBodyBytes = 8u << 20;
};

struct HttpResponse {
    HttpError error = HttpError::None;
    long status = 0;
    std::string body;
    std::string contentType;
    // The address the body came from, after redirects.
    std::string finalUrl;
    // What went wrong, for the log; empty on success.
    std::string message;
    bool ok() const { return error == HttpError::None; }
};

// The absolute form of an http or https address, or empty when it does not parse.
std::string AbsoluteHttpUrl(const std::string& url);

class HttpClient;

// One GET in flight. Dropping the handle before it is done abandons the transfer: the connection
// and everything the transfer holds are released at once.
class HttpRequest {
  public:
    HttpRequest() = default;
    ~HttpRequest();
    HttpRequest(HttpRequest&& other) noexcept;
    HttpRequest& operator=(HttpRequest&& other) noexcept;
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    // The transfer's state, shared with the client; only the client looks inside.
    struct Transfer;

    bool valid() const { return transfer_ != nullptr; }
    bool done() const;
    // Meaningful once done.
    const HttpResponse& response() const;
    // Takes the body out of a finished response.
    std::string TakeBody();

  private:
    friend class HttpClient;
    HttpRequest(HttpClient* client, std::shared_ptr<Transfer> transfer,
                std::weak_ptr<int> clientAlive);
    void Release();

    HttpClient* client_ = nullptr;
    std::shared_ptr<Transfer> transfer_;
    std::weak_ptr<int> clientAlive_;
};

// HTTP GET on libcurl's multi interface. Nothing here blocks and nothing runs on another thread:
// Pump, called once per frame, moves every transfer on as far as the sockets allow and finishes
// the ones that are complete. TLS peers and host names are always verified.
class HttpClient {
  public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts a GET. An address that does not parse gives a request that is done at once with
    // BadUrl.
    HttpRequest Get(const std::string& url, const HttpOptions& options = {});
    // Starts libcurl (and the TLS library under it), which the first Get would otherwise do:
    // a caller that knows requests are coming starts it where the asking happens, outside the
    // frame's pump. Nothing starts it before, so a session that makes no request never pays it.
    void Start();
    bool started() const { return multi_ != nullptr; }
    void Pump();
    // Transfers not yet done, moving or waiting for their turn.
    int active() const { return static_cast<int>(transfers_.size()); }

    // At most this many transfers move at once; the others wait in the order they were asked
    // for. Each transfer costs the frame that connects, sends or finishes it some tens of
    // microseconds, so the cap is what keeps a burst of requests from lengthening a frame.
    static constexpr int kDefaultMaxMoving = 8;
    void maxMoving(int n) { maxMoving_ = n < 1 ? 1 : n; }

  private:
    friend class HttpRequest;
    void Release(HttpRequest::Transfer& transfer);
    void Finish(HttpRequest::Transfer& transfer, int curlCode);

    void* multi_ = nullptr;
    std::map<void*, std::shared_ptr<HttpRequest::Transfer>> transfers_;
    std::deque<HttpRequest::Transfer*> waiting_;
    int moving_ = 0;
    int maxMoving_ = kDefaultMaxMoving;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace engine
