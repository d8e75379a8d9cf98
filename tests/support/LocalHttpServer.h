/*
 * Serves canned answers over plain TCP from one background thread that waits in poll on a wake
 * pipe, the listening socket and the open connections. The constructor binds and listens before
 * starting the thread, so a client can connect as soon as it returns. A request is read until its
 * head is complete, matched to a route by path, then answered by sending, by closing or by
 * silence. The routes and the log of received targets are shared with the test's thread under one
 * mutex. Connections belong to the server thread alone until the destructor has joined it.
 */
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// A small HTTP/1.1 server on 127.0.0.1 for tests and benchmarks, on a port the system picks.
// It runs on a thread of its own (the game code under test has none), answers each connection
// once and closes it. Routes are set before the requests that use them.
class LocalHttpServer {
  public:
    // ReadRequest looks at stall first, then at a non-empty raw, and only then builds an answer
    // from the other fields.
    struct Route {
        int status = 200;
        std::string body;
        std::string contentType = "text/plain; charset=utf-8";
        // Extra header lines, each ending in "\r\n".
        std::string headers;
        // Sent as it stands instead of an HTTP answer.
        std::string raw;
        // Read the request, then answer nothing until the server stops.
        bool stall = false;
    };
    static Route Text(std::string body, int status = 200,
                      std::string contentType = "text/plain; charset=utf-8") {
        Route r;
        r.status = status;
        r.body = std::move(body);
        r.contentType = std::move(contentType);
        return r;
    }
    // The Location line carries its own line end because headers are pasted unchanged into the
    // answer; the body stays empty, so Content-Length is 0.
    static Route Redirect(const std::string& location, int status = 302) {
        Route r;
        r.status = status;
        r.headers = "Location: " + location + "\r\n";
        return r;
    }
    static Route Raw(std::string bytes) {
        Route r;
        r.raw = std::move(bytes);
        return r;
    }
    static Route Stall() {
        Route r;
        r.stall = true;
        return r;
    }

    LocalHttpServer() : listen_(socket(AF_INET, SOCK_STREAM, 0)) {
        if (listen_ < 0) {
            throw std::runtime_error("socket");
        }
        int one = 1;
        setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 makes the system choose a free port, which getsockname reads back below.
        addr.sin_port = 0;
        if (bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            listen(listen_, 256) != 0) {
            close(listen_);
            throw std::runtime_error("bind/listen on 127.0.0.1");
        }
        socklen_t len = sizeof addr;
        getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // Serve accepts in a loop until accept fails; on a blocking socket that last call would
        // hang the thread.
        fcntl(listen_, F_SETFL, O_NONBLOCK);
        if (pipe(wake_) != 0) {
            // The destructor does not run when the constructor throws, so the socket has to be
            // closed here.
            close(listen_);
            throw std::runtime_error("pipe");
        }
        // Started last, because Serve uses the socket and the wake pipe at once.
        thread_ = std::thread([this] { Serve(); });
    }

    ~LocalHttpServer() {
        // Set before the wake byte is written, so the woken thread finds it at its next loop test.
        // Without the byte, an idle poll could sleep on for up to a second.
        stop_ = true;
        const char c = 'x';
        (void)!write(wake_[1], &c, 1);
        // The thread uses the descriptors and conns_, so they are closed only after it has ended.
        thread_.join();
        for (auto& conn : conns_) {
            close(conn.fd);
        }
        close(listen_);
        close(wake_[0]);
        close(wake_[1]);
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int port() const { return port_; }
    std::string Url(const std::string& target) const {
        return "http://127.0.0.1:" + std::to_string(port_) + target;
    }

    // The route of a path (the request target up to "?"); unknown paths answer 404.
    void Set(const std::string& path, Route route) {
        std::lock_guard<std::mutex> lock(mutex_);
        routes_[path] = std::move(route);
    }

    // The request targets received so far (path and query, as sent).
    std::vector<std::string> Targets() const {
        // Returns a copy, so the caller can walk it while further requests arrive.
        std::lock_guard<std::mutex> lock(mutex_);
        return targets_;
    }
    std::size_t RequestCount() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return targets_.size();
    }
    // Connections the server has seen closed by the client before it answered.
    int ClosedByClient() const { return closedByClient_; }

    // A port on 127.0.0.1 on which nothing listens.
    static int UnusedPort() {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        // Binding to port 0 picks a free port; listen is never called, and the close below
        // releases the port for the caller.
        const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
                           getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0;
        close(fd);
        // Port 1 is reserved and unused on a test machine: a refused connection all the same.
        return bound ? ntohs(addr.sin_port) : 1;
    }

  private:
    // One accepted client: in gathers the request head across reads, and sent counts how much of
    // out has gone.
    struct Conn {
        int fd;
        std::string in;
        std::string out;
        std::size_t sent = 0;
        bool answered = false;
        bool stalled = false;
    };

    void Serve() {
        while (!stop_) {
            std::vector<pollfd> fds;
            fds.push_back({wake_[0], POLLIN, 0});
            fds.push_back({listen_, POLLIN, 0});
            for (const auto& c : conns_) {
                // Waits for room to write only while bytes are left to send. A stalled connection
                // has an empty out, so it waits for input, which is how its closing is noticed.
                const short events = c.answered && c.sent < c.out.size() ? POLLOUT : POLLIN;
                fds.push_back({c.fd, events, 0});
            }
            if (poll(fds.data(), fds.size(), 1000) < 0) {
                continue;
            }
            if ((fds[1].revents & POLLIN) != 0) {
                for (;;) {
                    const int fd = accept(listen_, nullptr, nullptr);
                    if (fd < 0) {
                        break;
                    }
                    fcntl(fd, F_SETFL, O_NONBLOCK);
                    conns_.push_back({fd, {}, {}});
                }
            }
            std::vector<Conn> keep;
            // Entries 0 and 1 of fds are the pipe and the listener, so connection i has its poll
            // result at i + 2. Connections accepted in this round have none yet.
            for (std::size_t i = 0; i + 2 < fds.size() && i < conns_.size(); ++i) {
                Conn& c = conns_[i];
                bool open = true;
                if ((fds[i + 2].revents & (POLLIN | POLLHUP | POLLERR)) != 0 && !c.answered) {
                    open = ReadRequest(c);
                } else if ((fds[i + 2].revents & (POLLIN | POLLHUP)) != 0 && c.stalled) {
                    char buf[256];
                    if (read(c.fd, buf, sizeof buf) <= 0) {
                        // Only stalled connections are counted; a client that leaves before its
                        // request head is complete is dropped through ReadRequest instead.
                        ++closedByClient_;
                        open = false;
                    }
                }
                // An answer made just above is tried at once, without another poll. If 6000 of
                // 10000 bytes go out, sent becomes 6000 and the next writable round continues from
                // there.
                if (open && c.answered && !c.stalled && c.sent < c.out.size()) {
                    // MSG_NOSIGNAL turns writing to a closed client into an error return instead
                    // of a signal that would end the test process.
                    const ssize_t n =
                        send(c.fd, c.out.data() + c.sent, c.out.size() - c.sent, MSG_NOSIGNAL);
                    if (n > 0) {
                        c.sent += static_cast<std::size_t>(n);
                    } else if (n < 0 && errno != EAGAIN) {
                        open = false;
                    }
                }
                // The stalled test matters here: with an empty out, 0 >= 0 would otherwise close
                // the connection at once.
                if (open && c.answered && !c.stalled && c.sent >= c.out.size()) {
                    open = false;
                }
                if (open) {
                    keep.push_back(std::move(c));
                } else {
                    close(c.fd);
                }
            }
            // Carries over the connections accepted in this round. With 3 polled and 2 new ones,
            // fds.size() is 5, so the copy starts at index 3.
            for (std::size_t i = fds.size() - 2; i < conns_.size(); ++i) {
                keep.push_back(std::move(conns_[i]));
            }
            conns_ = std::move(keep);
        }
    }

    // False when the connection is to be closed.
    bool ReadRequest(Conn& c) {
        char buf[4096];
        const ssize_t n = read(c.fd, buf, sizeof buf);
        if (n <= 0) {
            // A read of 0 means the client closed; EAGAIN only means nothing is there yet, so the
            // connection stays.
            return n < 0 && errno == EAGAIN;
        }
        c.in.append(buf, static_cast<std::size_t>(n));
        const auto end = c.in.find("\r\n\r\n");
        if (end == std::string::npos) {
            // The head may come in pieces, so reading goes on, but a head still unfinished at
            // 65536 bytes closes the connection.
            return c.in.size() < 65536;
        }
        // For "GET /a?x=1 HTTP/1.1" the spaces are at 3 and 10, giving the target "/a?x=1" and the
        // path "/a".
        const auto sp1 = c.in.find(' ');
        const auto sp2 = c.in.find(' ', sp1 + 1);
        const std::string target = c.in.substr(sp1 + 1, sp2 - sp1 - 1);
        const std::string path = target.substr(0, target.find('?'));
        Route route;
        {
            // The target is logged before any answer goes out, so a client holding its answer is
            // already counted, 404s included. The route is copied so the lock is not held while
            // answering.
            std::lock_guard<std::mutex> lock(mutex_);
            targets_.push_back(target);
            const auto it = routes_.find(path);
            if (it != routes_.end()) {
                route = it->second;
            } else {
                route.status = 404;
                route.body = "not found";
            }
        }
        c.answered = true;
        if (route.stall) {
            c.stalled = true;
            return true;
        }
        if (!route.raw.empty()) {
            c.out = route.raw;
            return true;
        }
        // The extra headers come before the blank line that ends the head, which is why each must
        // bring its own line end.
        c.out = "HTTP/1.1 " + std::to_string(route.status) + " " + Reason(route.status) +
                "\r\nContent-Type: " + route.contentType +
                "\r\nContent-Length: " + std::to_string(route.body.size()) +
                "\r\nConnection: close\r\n" + route.headers + "\r\n" + route.body;
        return true;
    }

    static const char* Reason(int status) {
        switch (status) {
            case 200:
                return "OK";
            case 301:
                return "Moved Permanently";
            case 302:
                return "Found";
            case 404:
                return "Not Found";
            case 500:
                return "Internal Server Error";
            default:
                return "Status";
        }
    }

    int listen_ = -1;
    int wake_[2] = {-1, -1};
    int port_ = 0;
    // Atomic because the test's thread and the server thread share these two without the mutex.
    std::atomic<bool> stop_{false};
    std::atomic<int> closedByClient_{0};
    std::thread thread_;
    std::vector<Conn> conns_;
    // Guards routes_ and targets_; mutable so that the const readers can lock it.
    mutable std::mutex mutex_;
    std::map<std::string, Route> routes_;
    std::vector<std::string> targets_;
};

}  // namespace testsupport
