/*
 * Runs HTTP GETs on one libcurl multi handle without blocking the frame. get() checks the address
 * and reachability, builds a Transfer around an easy handle, adds it to the multi handle and takes
 * a first step at once. After that, poll() runs from beginFrame: it drops abandoned transfers,
 * lets libcurl work, then hands the ended ones to finish(), which turns the curl result into a
 * WebError. Caller and Transfer share the response, and its fields are final once done is set.
 */
#include "platform/sdk/WebRequests.h"

#include <cmath>
#include <mutex>

#include <curl/curl.h>

namespace sc {

namespace {

CURLM* multiOf(void* m) { return static_cast<CURLM*>(m); }

// libcurl takes 0 as its default or as no limit, so zero, negative and non-finite times become 1
// ms. Rounding up keeps a tiny time above 0: 0.0004 s gives 1, and 1.5 s gives 1500. The cap is
// one day.
long millis(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) return 1;
    return seconds > 86400 ? 86400000L : static_cast<long>(std::ceil(seconds * 1000));
}

// Trims the six fixed decimals for messages: 2.5 goes from "2.500000" to "2.5", and 20 from
// "20.000000" through "20." to "20".
std::string seconds(double s) {
    std::string t = std::to_string(s);
    t.erase(t.find_last_not_of('0') + 1);
    if (!t.empty() && t.back() == '.') t.pop_back();
    return t;
}

} // namespace

const char* webErrorName(WebError e) {
    switch (e) {
    case WebError::None: return "";
    case WebError::Offline: return "offline";
    case WebError::BadAddress: return "bad address";
    case WebError::Status: return "status";
    case WebError::Connection: return "connection";
    case WebError::Timeout: return "time-out";
    case WebError::TooLarge: return "too large";
    }
    return "";
}

// One GET in progress. It owns the easy handle and shares the response. libcurl keeps raw pointers
// to it and to its error buffer, so it must stay at one heap address until the handle is cleaned
// up.
struct WebRequests::Transfer {
    CURL* easy = nullptr;
    std::shared_ptr<WebResponse> response;
    WebOptions options;
    bool tooLarge = false;
    bool wrongStatus = false;
    char errors[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
    }

    // Taking fewer bytes than offered makes libcurl abort the transfer with a write error; the
    // flag set before returning 0 tells finish() the real cause.
    static size_t write(char* data, size_t size, size_t count, void* self) {
        auto& t = *static_cast<Transfer*>(self);
        const size_t n = size * count;
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        // Only a 200 body is wanted: an error page is not read at all.
        if (status != 200) {
            t.wrongStatus = true;
            return 0;
        }
        // A body of exactly maxBody bytes still passes. This check also covers a body whose length
        // was not announced.
        if (t.response->body.size() + n > t.options.maxBody) {
            t.tooLarge = true;
            return 0;
        }
        t.response->body.append(data, n);
        return n;
    }
};

WebRequests::WebRequests() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi_ = curl_multi_init();
}

WebRequests::~WebRequests() {
    // Easy handles leave the multi handle before they are cleaned up, and the multi handle goes
    // last.
    for (auto& t : transfers_) curl_multi_remove_handle(multiOf(multi_), t->easy);
    transfers_.clear();
    if (multi_) curl_multi_cleanup(multiOf(multi_));
}

WebRequests& WebRequests::of(Engine& engine) {
    if (auto* w = engine.service<WebRequests>()) return *w;
    return engine.addService(std::make_unique<WebRequests>());
}

bool WebRequests::busy(const Engine& engine) {
    const auto* w = engine.service<WebRequests>();
    return w && w->inFlight() > 0;
}

std::shared_ptr<const WebResponse> WebRequests::get(Engine& engine, const std::string& url, const WebOptions& options) {
    auto response = std::make_shared<WebResponse>();
    response->url = url;
    // Completes the response before the caller sees it, so a wait on it need not depend on poll().
    auto failAtOnce = [&](WebError e, std::string message) {
        response->error = e;
        response->message = std::move(message);
        response->done = true;
        return response;
    };
    if (!url.starts_with("http://") && !url.starts_with("https://"))
        return failAtOnce(WebError::BadAddress, "not an http:// or https:// address: \"" + url + "\"");
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f) return failAtOnce(WebError::BadAddress, "an address may not hold spaces or control characters");
    if (!engine.network().reachable()) return failAtOnce(WebError::Offline, "the network cannot be reached");

    auto t = std::make_unique<Transfer>();
    t->response = response;
    t->options = options;
    t->easy = curl_easy_init();
    if (!t->easy || !multi_) return failAtOnce(WebError::Connection, "cannot start a transfer");
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, millis(options.connectTimeout));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, millis(options.timeout));
    // A length announced beyond the limit fails before any of the body comes.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBody));
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_USERAGENT, "stiltcar");
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::write);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errors);
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    if (curl_multi_add_handle(multiOf(multi_), e) != CURLM_OK) return failAtOnce(WebError::Connection, "cannot start a transfer");
    transfers_.push_back(std::move(t));
    // The first step now (name lookup, connect), so a quick answer may come next frame.
    poll();
    return response;
}

void WebRequests::poll() {
    if (transfers_.empty()) return;
    // Nobody waits for these any more.
    for (size_t i = 0; i < transfers_.size();) {
        // A count of 1 is the transfer's own reference. During the poll() inside get(), the local
        // response there holds a second one, so a new request is not dropped.
        if (transfers_[i]->response.use_count() == 1) {
            curl_multi_remove_handle(multiOf(multi_), transfers_[i]->easy);
            transfers_.erase(transfers_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    int running = 0;
    curl_multi_perform(multiOf(multi_), &running);
    int left = 0;
    while (CURLMsg* m = curl_multi_info_read(multiOf(multi_), &left)) {
        if (m->msg != CURLMSG_DONE) continue;
        void* p = nullptr;
        curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &p);
        // Copied before the handle is removed, since removal invalidates the message m points to.
        const int code = m->data.result;
        for (size_t i = 0; i < transfers_.size(); ++i) {
            if (transfers_[i].get() != p) continue;
            std::unique_ptr<Transfer> done = std::move(transfers_[i]);
            transfers_.erase(transfers_.begin() + static_cast<std::ptrdiff_t>(i));
            curl_multi_remove_handle(multiOf(multi_), done->easy);
            finish(*done, code);
            break;
        }
    }
}

// The order of the tests matters. A 404 with a page ends as a write error, but wrongStatus makes
// it Status; a 404 without one ends as CURLE_OK and is caught by its status.
void WebRequests::finish(Transfer& t, int curlCode) {
    WebResponse& r = *t.response;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
    const auto code = static_cast<CURLcode>(curlCode);
    const std::string why = t.errors[0] ? t.errors : curl_easy_strerror(code);
    if (code == CURLE_OK && r.status == 200) {
        r.error = WebError::None;
    } else if (t.wrongStatus || (code == CURLE_OK && r.status != 200)) {
        r.error = WebError::Status;
        r.message = "HTTP " + std::to_string(r.status);
    } else if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        r.error = WebError::TooLarge;
        r.message = "the body is larger than " + std::to_string(t.options.maxBody) + " bytes";
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        r.error = WebError::Timeout;
        r.message = "time-out (" + seconds(t.options.connectTimeout) + " s to connect, " + seconds(t.options.timeout) +
                    " s in all): " + why;
    } else {
        r.error = WebError::Connection;
        r.message = why;
    }
    // A transfer that broke off may have left part of a body behind.
    if (r.error != WebError::None) r.body.clear();
    r.done = true;
}

} // namespace sc
