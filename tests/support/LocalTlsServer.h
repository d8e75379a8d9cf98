/*
 * Runs openssl twice as a child process: once to completion to write a key and certificate into a
 * temporary folder, then in the background as the server using them. The constructor returns only
 * when a TCP connection succeeds, so tests can use the URL at once. The destructor stops the child
 * and reaps it.
 */
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/LocalHttpServer.h"
#include "support/TempDir.h"

namespace testsupport {

// An HTTPS server on 127.0.0.1 whose certificate nobody signed: a key and a self-signed
// certificate are made when it starts, and `openssl s_server` (the Debian package openssl)
// answers on a port picked at run time. A client that verifies certificates must refuse it.
class LocalTlsServer {
  public:
    LocalTlsServer() : port_(LocalHttpServer::UnusedPort()) {
        const std::string key = dir_.File("key.pem");
        const std::string cert = dir_.File("cert.pem");
        // Waits for openssl to finish, since the server needs both files. The certificate names
        // the address used by Url, so the host matches and the missing trusted signature is left
        // as the reason to refuse it.
        const int made = Run({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days",
                              "1", "-subj", "/CN=127.0.0.1", "-addext",
                              "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out", cert});
        if (made != 0) {
            throw std::runtime_error("openssl req could not make a certificate");
        }
        pid_ = Spawn({"openssl", "s_server", "-quiet", "-www", "-accept",
                      "127.0.0.1:" + std::to_string(port_), "-cert", cert, "-key", key});
        // Ready once it accepts a connection.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!Accepts()) {
            // With WNOHANG, waitpid gives 0 while the child runs; anything else ends the wait
            // early, for example when the port could not be bound.
            if (std::chrono::steady_clock::now() > until || waitpid(pid_, nullptr, WNOHANG) != 0) {
                // A throwing constructor gets no destructor call, so a server still running at the
                // time limit is stopped here.
                Stop();
                throw std::runtime_error("openssl s_server did not start");
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    ~LocalTlsServer() { Stop(); }
    LocalTlsServer(const LocalTlsServer&) = delete;
    LocalTlsServer& operator=(const LocalTlsServer&) = delete;

    std::string Url(const std::string& path) const {
        return "https://127.0.0.1:" + std::to_string(port_) + path;
    }

  private:
    static pid_t Spawn(const std::vector<std::string>& args) {
        // execvp takes writable strings: copies, made before the fork.
        std::vector<std::vector<char>> storage;
        std::vector<char*> argv;
        for (const std::string& a : args) {
            storage.emplace_back(a.begin(), a.end());
            storage.back().push_back('\0');
        }
        // Pointers are taken only after every terminator is in place, because appending one can
        // move a buffer.
        for (std::vector<char>& a : storage) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            // The child's chatter stays out of the test's output.
            const int quiet = open("/dev/null", O_WRONLY);
            if (quiet >= 0) {
                dup2(quiet, STDOUT_FILENO);
                dup2(quiet, STDERR_FILENO);
            }
            execvp(argv[0], argv.data());
            // Reached only if execvp fails. _exit skips the parent's exit handlers and buffered
            // output copied by fork; Run then returns 127, which the constructor treats as
            // failure.
            _exit(127);
        }
        if (pid < 0) {
            throw std::runtime_error("fork");
        }
        return pid;
    }
    static int Run(const std::vector<std::string>& args) {
        const pid_t pid = Spawn(args);
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // A bare TCP connect with no TLS handshake: it shows that the port is listening, nothing more.
    bool Accepts() const {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<std::uint16_t>(port_));
        const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        close(fd);
        return ok;
    }
    void Stop() {
        // The check keeps -1 away from kill, where it would address every process the user may
        // signal, and makes a second call do nothing.
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

    // Declared before port_ and destroyed after the destructor body, so it outlives the server
    // process that was given its files.
    TempDir dir_{"tls"};
    int port_;
    pid_t pid_ = -1;
};

}  // namespace testsupport
