#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Routine.h"

namespace sc {

// Why a web request gave no body.
enum class WebError {
    None,
    Offline,    // the device reports no network reachability
    BadAddress, // not an http:// or https:// address
    Status,     // the server answered, but not with 200 (the status is in `status`)
    Connection, // no connection, or it was dropped before the body was whole
    Timeout,    // the connect or the total time-out ran out
    TooLarge,   // the body is bigger than the request allows
};

// "offline", "bad address", "status", "connection", "time-out", "too large" ("" for None).
const char* webErrorName(WebError e);

// The outcome of one GET. `done` (from RequestState) turns true once, in the frame in which the
// transfer ended; a timed sequence waits for that with co_await waitRequest(response).
struct WebResponse : RequestState {
    std::string url;
    WebError error = WebError::None;
    long status = 0;     // the HTTP status, 0 when none came
    std::string body;    // only a 200 response's body, whole; "" otherwise
    std::string message; // what went wrong, for a log line ("HTTP 404", "time-out after 20 s")
    bool ok() const { return done && error == WebError::None; }
};

struct WebOptions {
    double connectTimeout = 10; // seconds to make the connection
    double timeout = 20;        // seconds for the whole transfer
    std::size_t maxBody = std::size_t(1) << 20; // a longer body fails with TooLarge
};

// Web GET requests on libcurl's multi interface, polled once a frame at its start (no threads
// of ours): a request never blocks a frame.
//
//     auto r = webGet(engine(), url);
//     co_await waitRequest(r);
//     if (r->ok()) use(r->body); else log("failed: " + r->message);
//
// Redirects are followed (at most 5, http and https only). A request whose response nobody
// holds any more is dropped at the next poll.
class WebRequests : public EngineSystem {
public:
    WebRequests();
    ~WebRequests() override;
    WebRequests(const WebRequests&) = delete;
    WebRequests& operator=(const WebRequests&) = delete;

    // The engine's service, added on first use.
    static WebRequests& of(Engine& engine);
    // True while some request of this engine is in flight; the headless frame driver then keeps
    // game time in step with the wall clock, so that time-outs and game waits keep their order.
    static bool busy(const Engine& engine);

    // Starts a GET; offline or with a bad address the response is done at once, with its error.
    std::shared_ptr<const WebResponse> get(Engine& engine, const std::string& url, const WebOptions& options = {});
    std::size_t inFlight() const { return transfers_.size(); }

    // Moves every transfer on and finishes those that ended.
    void poll();
    void beginFrame(Engine&) override { poll(); }

private:
    struct Transfer;
    void finish(Transfer& t, int curlCode);

    void* multi_ = nullptr; // CURLM*, kept out of this header
    std::vector<std::unique_ptr<Transfer>> transfers_;
};

// WebRequests::of(engine).get(url, options).
inline std::shared_ptr<const WebResponse> webGet(Engine& engine, const std::string& url, const WebOptions& options = {}) {
    return WebRequests::of(engine).get(engine, url, options);
}

} // namespace sc
