#include "platform/sdk/AdsSdk.h"

#include "platform/sdk/LoggingAdsBackend.h"

namespace sc {

AdsSdk::AdsSdk(std::unique_ptr<AdsBackend> backend) : backend_(std::move(backend)) {}

AdsSdk& AdsSdk::of(Engine& engine) {
    if (AdsSdk* sdk = engine.system<AdsSdk>()) return *sdk;
    return engine.addSystem(std::make_unique<AdsSdk>(std::make_unique<LoggingAdsBackend>(engine.log())));
}

AdsSdk& AdsSdk::install(Engine& engine, std::unique_ptr<AdsBackend> backend) {
    if (AdsSdk* sdk = engine.system<AdsSdk>()) {
        sdk->setBackend(std::move(backend));
        return *sdk;
    }
    return engine.addSystem(std::make_unique<AdsSdk>(std::move(backend)));
}

void AdsSdk::setBackend(std::unique_ptr<AdsBackend> backend) {
    if (backend) backend_ = std::move(backend);
}

void AdsSdk::initialise(const AdsConfig& config) {
    // The flag outlives this SDK object, so a backend that reports late cannot write into a
    // destroyed one.
    std::weak_ptr<bool> flag = readyReported_;
    backend_->initialise(config, [flag] {
        if (auto f = flag.lock()) *f = true;
    });
}

void AdsSdk::whenInitialised(const LifeToken& owner, std::function<void()> fn) {
    if (fn) listeners_.push_back({owner, std::move(fn)});
}

void AdsSdk::beginFrame(Engine& engine) {
    backend_->frame(engine);
    if (!*readyReported_ || initialised_) return;
    initialised_ = true;
    std::vector<Listener> due = std::move(listeners_);
    listeners_.clear();
    for (auto& l : due) {
        if (l.owner.expired()) continue;
        // One listener that fails must not keep the event from the others, nor stop the frame.
        try {
            l.fn();
        } catch (const std::exception& e) {
            engine.log().error(std::string("advertising SDK initialised event: ") + e.what());
        }
    }
}

} // namespace sc
