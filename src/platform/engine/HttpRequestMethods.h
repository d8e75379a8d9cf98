// The request handle's methods, the same for every HTTP back-end. Not a header of its own: each
// back-end's Http.cpp includes it once, inside namespace engine, after it has defined its
// HttpClient::Transfer (with `done` and `response`) and HttpClient::Release.
// NOLINTBEGIN(misc-definitions-in-headers)

HttpRequest::HttpRequest(HttpClient* client, std::shared_ptr<Transfer> transfer,
                         std::weak_ptr<int> clientAlive)
    : client_(client), transfer_(std::move(transfer)), clientAlive_(std::move(clientAlive)) {}

HttpRequest::~HttpRequest() {
    Release();
}

HttpRequest::HttpRequest(HttpRequest&& other) noexcept
    : client_(other.client_),
      transfer_(std::move(other.transfer_)),
      clientAlive_(std::move(other.clientAlive_)) {
    other.client_ = nullptr;
}

HttpRequest& HttpRequest::operator=(HttpRequest&& other) noexcept {
    if (this != &other) {
        Release();
        client_ = other.client_;
        transfer_ = std::move(other.transfer_);
        clientAlive_ = std::move(other.clientAlive_);
        other.client_ = nullptr;
    }
    return *this;
}

void HttpRequest::Release() {
    if (transfer_ && !transfer_->done && !clientAlive_.expired() && client_ != nullptr) {
        client_->Release(*transfer_);
    }
    transfer_.reset();
    client_ = nullptr;
}

bool HttpRequest::done() const {
    return transfer_ == nullptr || transfer_->done;
}

const HttpResponse& HttpRequest::response() const {
    static const HttpResponse kNone{HttpError::Cancelled, 0, {}, {}, {}, "no request"};
    return transfer_ ? transfer_->response : kNone;
}

std::string HttpRequest::TakeBody() {
    return transfer_ ? std::move(transfer_->response.body) : std::string();
}

// NOLINTEND(misc-definitions-in-headers)
