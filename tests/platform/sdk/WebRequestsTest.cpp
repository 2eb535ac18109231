/*
 * Sends web requests to a small server on this machine and checks how each outcome is reported.
 * webGet() hands back a shared response at once; engine frames carry the request on until done is
 * set, and then error, status, body and message tell how it ended. WebRequests counts the requests
 * still in flight. Further tests await a response in a timed sequence, drop a request whose waiter
 * is gone, and compare headless frames with the wall clock.
 */
#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/app/HeadlessFrameDriver.h"
#include "platform/app/PlatformTypes.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/sdk/WebRequests.h"
#include "tests/support/LoopbackServer.h"

namespace sc::test {
namespace {

using Clock = std::chrono::steady_clock;

class WebRequestsTest : public ::testing::Test {
protected:
    WebRequestsTest() : engine(log) {
        log.setEcho(false);
        installPlatform(engine);
        // Fixes the engine's view of the network as online, so the results do not depend on the
        // machine's own connection. The offline test pins it to false.
        engine.network().pin(true);
    }
    // Frames until the response is done; a generous bound so a loaded machine still passes.
    void runUntilDone(const std::shared_ptr<const WebResponse>& r, double wallSeconds = 30) {
        // The limit is on the wall clock, because the server answers in real time however many
        // frames the engine runs.
        const auto until = Clock::now() + std::chrono::duration<double>(wallSeconds);
        while (!r->done && Clock::now() < until) {
            engine.frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // Declared first and so destroyed last: the server is still there while the engine goes down
    // with requests that may be open.
    LoopbackServer server;
    Log log;
    Engine engine;
};

struct GetCase {
    const char* name;
    LoopbackServer::Route route;
    WebOptions options;
    WebError error;
    long status;
};

// 1,048,576 characters, the longest body the table below expects to be accepted; one more makes it
// TooLarge.
const std::string kMiB(std::size_t(1) << 20, 'x');

class WebGetOutcomes : public WebRequestsTest, public ::testing::WithParamInterface<GetCase> {};

TEST_P(WebGetOutcomes, OnlyAWholeBodyOfAnHttp200WithinTheLimitCounts) {
    const GetCase& c = GetParam();
    server.route("/doc", c.route);
    auto r = webGet(engine, server.url("/doc"), c.options);
    runUntilDone(r);
    ASSERT_TRUE(r->done) << c.name;
    EXPECT_EQ(r->error, c.error) << c.name << ": " << r->message;
    // The status is kept even when the request fails: a body dropped half way still reports 200,
    // as the status had arrived before it, while a server that never answers leaves 0.
    EXPECT_EQ(r->status, c.status) << c.name;
    if (c.error == WebError::None) {
        EXPECT_TRUE(r->ok());
        EXPECT_EQ(r->body, c.route.body) << c.name;
        EXPECT_EQ(r->message, "");
    } else {
        EXPECT_FALSE(r->ok());
        EXPECT_EQ(r->body, "") << c.name << ": a failed request hands out no body";
        EXPECT_NE(r->message, "") << c.name;
    }
    // A finished request leaves the list, whatever its outcome.
    EXPECT_EQ(WebRequests::of(engine).inFlight(), 0u);
}

// Short limits for the server that never answers, so that its case ends after about half a second.
WebOptions quick() {
    WebOptions o;
    o.connectTimeout = 2;
    o.timeout = 0.5;
    return o;
}

// Only status 200 counts as success, so even 204, a success in HTTP terms, is a Status error. An
// empty body with 200 is fine.
INSTANTIATE_TEST_SUITE_P(
    Cases, WebGetOutcomes,
    ::testing::Values(GetCase{"ok", {200, "<Configuration/>"}, {}, WebError::None, 200},
                      GetCase{"empty body", {200, ""}, {}, WebError::None, 200},
                      GetCase{"exactly the limit", {200, kMiB}, {}, WebError::None, 200},
                      GetCase{"one byte over the limit", {200, kMiB + "y"}, {}, WebError::TooLarge, 200},
                      GetCase{"not found", {404, "<html>gone</html>"}, {}, WebError::Status, 404},
                      GetCase{"server error without a body", {500, ""}, {}, WebError::Status, 500},
                      GetCase{"no content is not a body", {204, ""}, {}, WebError::Status, 204},
                      GetCase{"dropped half way", {200, "<Configuration>", LoopbackServer::Way::Drop}, {},
                              WebError::Connection, 200},
                      GetCase{"never answers", {200, "", LoopbackServer::Way::Silent}, quick(), WebError::Timeout, 0}),
    [](const auto& param) {
        // Test names may hold only letters, digits and underscores, so "empty body" becomes
        // "empty_body". The names must stay different from each other after this change.
        std::string n = param.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(WebRequestsTest, ARefusedConnectionIsAConnectionError) {
    // A port that was just free: nobody listens there.
    std::string url;
    {
        // This server ends with the block and gives up its port, while url keeps the address.
        LoopbackServer gone;
        url = gone.url("/doc");
    }
    auto r = webGet(engine, url);
    runUntilDone(r);
    ASSERT_TRUE(r->done);
    EXPECT_EQ(r->error, WebError::Connection) << r->message;
    EXPECT_EQ(r->status, 0);
}

TEST_F(WebRequestsTest, OfflineOrABadAddressFailsAtOnceWithoutTouchingTheNetwork) {
    auto bad = webGet(engine, "file:///etc/passwd");
    // The response is already done when webGet() returns; no frame has run in between.
    EXPECT_TRUE(bad->done);
    EXPECT_EQ(bad->error, WebError::BadAddress);
    auto spaced = webGet(engine, server.url("/a b"));
    EXPECT_EQ(spaced->error, WebError::BadAddress);

    engine.network().pin(false);
    auto offline = webGet(engine, server.url("/doc"));
    EXPECT_TRUE(offline->done);
    EXPECT_EQ(offline->error, WebError::Offline);
    EXPECT_EQ(WebRequests::of(engine).inFlight(), 0u);
    // The server never saw a request, which shows that the failure was decided before anything was
    // sent.
    EXPECT_EQ(server.hits("/doc"), 0);
}

// A timed sequence that fetches one address and keeps what came.
class Fetcher : public Behaviour {
public:
    // Shared by all fetchers and read when a routine starts, so it is set before a fetcher is made
    // and may change once that one is under way.
    static inline std::string url;
    std::string got;
    bool finished = false;
    void onStart() override { startRoutine(fetch()); }
    Routine fetch() {
        // The response is held by the routine's own state, so this hold on it ends when the
        // routine is destroyed.
        auto r = webGet(engine(), url);
        co_await waitRequest(r);
        got = r->ok() ? r->body : "failed: " + r->message;
        finished = true;
    }
};

TEST_F(WebRequestsTest, ATimedSequenceAwaitsTheBodyWhileFramesGoOn) {
    server.route("/slow", {200, "", LoopbackServer::Way::Silent});
    server.route("/doc", {200, "<IDs/>"});
    Fetcher::url = server.url("/slow");
    GameObject& slow = engine.createObject("slow");
    auto& waiting = slow.add<Fetcher>();
    for (int i = 0; i < 10; ++i) engine.frame();
    // Ten frames ran while the server said nothing: none of them waited for it.
    EXPECT_FALSE(waiting.finished);
    EXPECT_EQ(WebRequests::of(engine).inFlight(), 1u);

    Fetcher::url = server.url("/doc");
    auto& fetcher = engine.createObject("fetch").add<Fetcher>();
    const auto until = Clock::now() + std::chrono::seconds(30);
    while (!fetcher.finished && Clock::now() < until) engine.frame();
    EXPECT_EQ(fetcher.got, "<IDs/>");
    EXPECT_FALSE(waiting.finished);

    // Its behaviour gone, nobody waits for the silent one: it is dropped, not left to time out.
    engine.destroy(&slow);
    // The object goes at the end of the first frame; the second lets the requests see that nobody
    // holds this one any more.
    engine.frame();
    engine.frame();
    EXPECT_EQ(WebRequests::of(engine).inFlight(), 0u);
}

TEST_F(WebRequestsTest, HeadlessFramesKeepToTheWallClockOnlyWhileARequestIsInFlight) {
    server.route("/slow", {200, "", LoopbackServer::Way::Silent});
    HeadlessFrameDriver driver;
    auto r = webGet(engine, server.url("/slow"));
    const auto start = Clock::now();
    for (int i = 0; i < 30; ++i) driver.frame(engine);
    const double waited = std::chrono::duration<double>(Clock::now() - start).count();
    // 30 frames of 1/60 s took at least that long on the wall clock (never less, however
    // loaded the machine).
    EXPECT_GE(waited, 30 * HeadlessFrameDriver::kFrameSeconds - 0.01);
    EXPECT_FALSE(r->done);
    // Game time moves by one fixed step a frame, however long the frame took in real time.
    EXPECT_NEAR(engine.time().unscaledTime, 30 * HeadlessFrameDriver::kFrameSeconds, 1e-6);
}

} // namespace
} // namespace sc::test
