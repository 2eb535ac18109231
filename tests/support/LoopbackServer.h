/*
 * Listens on a free loopback port and serves canned replies: a test registers them with route(),
 * fetches url() and reads hits(). The test's thread and the serving thread share the two maps
 * under one mutex, while the list of held connections belongs to the serving thread until it has
 * been joined. Both waits use short polls, so the stop flag is noticed soon even when no client
 * does anything.
 */
#pragma once
// A small web server on 127.0.0.1 for tests: it runs on a thread of its own from construction to
// destruction and answers each path as told. One connection at a time, one request each.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace sc::test {

class LoopbackServer {
public:
    enum class Way {
        Answer, // the status and the body
        Drop,   // promises a longer body, sends part of it, and closes
        Silent, // takes the request and never answers
    };
    struct Route {
        int status = 200;
        std::string body;
        Way way = Way::Answer;
    };

    LoopbackServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        if (listener_ < 0) throw std::runtime_error("socket");
        int one = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free one, so tests running side by side do not collide;
        // getsockname below reads back which it was.
        a.sin_port = 0;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listener_, 16) != 0)
            throw std::runtime_error("bind/listen");
        socklen_t len = sizeof a;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        // Started last, when the socket is listening and the members are built, because serve()
        // uses them at once.
        thread_ = std::thread([this] { serve(); });
    }
    ~LoopbackServer() {
        // The order matters: raise the flag, wait for the thread, then close. Closing sooner would
        // take descriptors away from a thread still polling them.
        stop_ = true;
        thread_.join();
        for (int fd : held_) ::close(fd);
        ::close(listener_);
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    void route(const std::string& path, Route r) {
        std::lock_guard lock(mutex_);
        routes_[path] = std::move(r);
    }
    // How many requests for that path came in so far.
    int hits(const std::string& path) const {
        std::lock_guard lock(mutex_);
        auto it = hits_.find(path);
        return it == hits_.end() ? 0 : it->second;
    }

private:
    void serve() {
        while (!stop_) {
            pollfd p{listener_, POLLIN, 0};
            // Covers a timeout (0) and an error (-1) alike: both go back to look at stop_.
            if (::poll(&p, 1, 20) <= 0) continue;
            const int fd = ::accept(listener_, nullptr, nullptr);
            if (fd < 0) continue;
            answer(fd);
        }
    }

    void answer(int fd) {
        std::string request;
        char buf[4096];
        // Reads up to the blank line that ends the headers; a request body is not waited for.
        while (request.find("\r\n\r\n") == std::string::npos && !stop_) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) break;
            request.append(buf, static_cast<size_t>(n));
        }
        // "GET /a?x=1 HTTP/1.1" gives "/a?x=1", so a route has to include the query. Without a
        // first space, sp1 + 1 wraps to 0 and the path ends up empty.
        const size_t sp1 = request.find(' '), sp2 = request.find(' ', sp1 + 1);
        const std::string path = sp1 == std::string::npos || sp2 == std::string::npos ? "" : request.substr(sp1 + 1, sp2 - sp1 - 1);
        Route r;
        {
            std::lock_guard lock(mutex_);
            // Counted before any reply and for unknown paths too, so a client that has its answer
            // finds its hit already there.
            ++hits_[path];
            auto it = routes_.find(path);
            if (it != routes_.end()) r = it->second;
            else r = {404, "not here"};
        }
        if (r.way == Way::Silent) {
            held_.push_back(fd); // closed when the server stops
            return;
        }
        // A dropped body of 10 bytes is announced as 120; the extra 100 keeps the promise too long
        // even for an empty body.
        const size_t promised = r.way == Way::Drop ? r.body.size() * 2 + 100 : r.body.size();
        std::string out = "HTTP/1.1 " + std::to_string(r.status) + " X\r\nContent-Type: text/xml\r\nContent-Length: " +
                          std::to_string(promised) + "\r\nConnection: close\r\n\r\n" + r.body;
        for (size_t sent = 0; sent < out.size();) {
            // May take just part of the data, hence the loop. MSG_NOSIGNAL turns a vanished client
            // into an error instead of a signal that would end the test program.
            const ssize_t n = ::send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
        }
        ::close(fd);
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::map<std::string, Route> routes_;
    std::map<std::string, int> hits_;
    std::vector<int> held_;
};

} // namespace sc::test
