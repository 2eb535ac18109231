/*
 * Starts one web request for the configuration and turns its outcome into a call on the delegate.
 * setPackage fills in the address and, when the device is online, goes on to send, which starts
 * the request and hands the wait to awaitResponse as a routine of the delegate. Offline, nothing
 * is sent and the delegate hears nothing.
 */
#include "ads/NetworkHandler.h"

#include "ads/GameStartScript.h"
#include "ads/UtilsZelSdk.h"
#include "ads/ZELNetworkHandlerDelegate.h"
#include "platform/core/Engine.h"
#include "platform/sdk/DeviceServices.h"
#include "platform/sdk/WebRequests.h"

namespace sc {

namespace {

// Waits for the response on the delegate's behalf and tells it the outcome.
Routine awaitResponse(Engine& engine, Ref<ZELNetworkHandlerDelegate> delegate, std::shared_ptr<const WebResponse> r) {
    co_await waitRequest(r);
    // Looked up after the wait, not before it, because the delegate may have gone while the
    // request ran.
    ZELNetworkHandlerDelegate* d = delegate.get();
    if (!d) co_return;
    if (!r->ok()) {
        engine.log().write("WWW Error: " + r->message);
        d->NetworkCallFailure(r->message);
    } else if (r->body.find(NetworkHandler::kPlaceholderMark) != std::string::npos) {
        engine.log().write(r->url);
        d->NetworkCallFailure("No Ad File Found");
    } else {
        engine.log().write("WWW Ok!: " + oneLine(r->body));
        d->NetworkCallSuccess(r->body);
    }
}

} // namespace

NetworkHandler::NetworkHandler(ZELNetworkHandlerDelegate* delegate) : networkDelegate(delegate) {}

void NetworkHandler::setPackage(Engine& engine, const std::string& value) {
    package = value;
    url = GameStartScript::xmlURL;
    if (!UtilsZelSdk::isInternetConnected(engine)) {
        engine.log().write("Internet Not Available...");
        return;
    }
    send(engine);
}

void NetworkHandler::send(Engine& engine) {
    ZELNetworkHandlerDelegate* d = networkDelegate.get();
    if (!d) return;
    WebOptions options;
    options.connectTimeout = kConnectTimeout;
    options.timeout = kTimeout;
    auto response = webGet(engine, url, options);
    engine.log().write("URL is: " + url);
    d->startRoutine(awaitResponse(engine, networkDelegate, std::move(response)));
    // The routine holds its own Ref by now. With this one cleared, a further setPackage stops at
    // the null check in send, so one handler makes one request.
    networkDelegate = {};
}

} // namespace sc
