/*
 * Plays the part of an ad network with timers and placeholder UI. Requests and shows only log and
 * change stored state, apart from a full-screen show, which builds its card at once; the rest
 * happens in frame(), which must run regularly for anything to load, appear or time out. Banners
 * are kept by unit in one map, and interstitials and rewarded videos in two others that share the
 * same request and show code. A single card slot serves both full-screen kinds. Views are only
 * references to scene objects, rebuilt from that state when they are gone.
 */
#include "platform/sdk/ScreenAdsBackend.h"

#include "platform/sdk/AdCard.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiFocusGroup.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace sc {

namespace {

// The game's dialog look: a dark panel, a yellow title, green buttons, white type.
constexpr Color kPanel{0.106f, 0.157f, 0.22f, 0.92f};
constexpr Color kTitle{1, 0.835f, 0.31f, 1};
constexpr Color kButton{0.18f, 0.49f, 0.196f, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kDim{0, 0, 0, 0.75f};
// The panel's colour made opaque, for type on the yellow mark.
constexpr Color kDarkText{0.106f, 0.157f, 0.22f, 1};

// Where a banner's pivot and anchors sit for each of the SDK's positions.
Vec2 cornerOf(AdPosition p) {
    switch (p) {
    case AdPosition::TopLeft: return {0, 1};
    case AdPosition::TopCentre: return {0.5f, 1};
    case AdPosition::TopRight: return {1, 1};
    case AdPosition::Centred: return {0.5f, 0.5f};
    case AdPosition::BottomLeft: return {0, 0};
    case AdPosition::BottomCentre: return {0.5f, 0};
    case AdPosition::BottomRight: return {1, 0};
    }
    // Reached only by a value outside the enum, which is treated as centred.
    return {0.5f, 0.5f};
}

std::string shown(const std::string& unit) { return unit.empty() ? std::string("-") : unit; }

// Both anchors go to the same point, so `size` is the element's full size and not an addition to a
// stretched area. Sets both anchors, so a caller that wants stretching must change them
// afterwards.
template <class E> E& place(E& e, Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size) {
    e.setAnchorMin(anchor);
    e.setAnchorMax(anchor);
    e.setPivot(pivot);
    e.setAnchoredPosition(position);
    e.setSize(size);
    return e;
}

UiText& label(Engine& engine, GameObject& parent, const std::string& name, const std::string& text, int size,
              Color color, Vec2 position, Vec2 box) {
    GameObject& o = engine.createObject(name, &parent);
    auto& t = o.add<UiText>();
    t.text = text;
    t.fontSize = size;
    t.color = color;
    t.alignment = UiText::Alignment::MiddleCenter;
    t.raycastTarget = false;
    return place(t, {0.5f, 0.5f}, {0.5f, 0.5f}, position, box);
}

} // namespace

// The inner logger writes to the engine's own log, so its lines and those written by line() come
// out in one sequence.
ScreenAdsBackend::ScreenAdsBackend(Engine& engine, Options options)
    : engine_(engine), options_(options), log_(engine.log()) {}

double ScreenAdsBackend::now() const { return engine_.time().unscaledTime; }

void ScreenAdsBackend::line(const std::string& what, const std::string& unit) {
    engine_.log().write("ads: " + what + " " + shown(unit));
}

void ScreenAdsBackend::initialise(const AdsConfig& config, std::function<void()> ready) {
    // No callback goes to the logger, which would call it at once. It is kept here and called from
    // frame() after the delay; an empty one means that "ads: initialised" is never written.
    log_.initialise(config, nullptr);
    ready_ = std::move(ready);
    readyAt_ = now() + options_.initialiseSeconds;
}

void ScreenAdsBackend::requestBanner(const std::string& unit, AdPosition position, AdSize maxSize) {
    log_.requestBanner(unit, position, maxSize);
    if (unit.empty()) {
        line("no-fill", unit);
        return;
    }
    // A request for a known unit starts it over: the old view goes, an earlier hide is forgotten
    // and the load delay runs again. Requested at 10 s with a delay of 0.5, it loads in the first
    // frame at or after 10.5 s.
    Banner& b = banners_[unit];
    b.position = position;
    b.size = maxSize;
    b.loaded = false;
    b.visible = true;
    b.loadedAt = now() + options_.loadSeconds;
    if (GameObject* v = b.view.get()) engine_.destroy(v);
    b.view.reset();
}

void ScreenAdsBackend::showBanner(const std::string& unit) {
    log_.showBanner(unit);
    // Only the flag changes; frame() makes or removes the view to match. It works while the banner
    // is still loading too, and a unit never requested is logged and otherwise ignored.
    if (auto it = banners_.find(unit); it != banners_.end()) it->second.visible = true;
}

void ScreenAdsBackend::hideBanner(const std::string& unit) {
    log_.hideBanner(unit);
    if (auto it = banners_.find(unit); it != banners_.end()) it->second.visible = false;
}

void ScreenAdsBackend::destroyBanner(const std::string& unit) {
    log_.destroyBanner(unit);
    auto it = banners_.find(unit);
    if (it == banners_.end()) return;
    if (GameObject* v = it->second.view.get()) engine_.destroy(v);
    // With the entry gone, a later show of this unit only logs until it is requested again.
    banners_.erase(it);
}

void ScreenAdsBackend::requestFullScreen(std::map<std::string, FullScreen>& ads, const std::string& unit) {
    if (unit.empty()) {
        line("no-fill", unit);
        return;
    }
    FullScreen& ad = ads[unit];
    // An ad that is ready stays ready, while a repeated request during loading sets the wait anew.
    if (!ad.ready) ad.readyAt = now() + options_.loadSeconds;
}

void ScreenAdsBackend::requestInterstitial(const std::string& unit) {
    log_.requestInterstitial(unit);
    requestFullScreen(interstitials_, unit);
}

void ScreenAdsBackend::requestRewardedVideo(const std::string& unit) {
    log_.requestRewardedVideo(unit);
    requestFullScreen(rewarded_, unit);
}

void ScreenAdsBackend::showFullScreen(std::map<std::string, FullScreen>& ads, Kind kind, const std::string& unit) {
    auto it = ads.find(unit);
    // The unit is not entered by a show, so one that was never requested gets the same answer as
    // one still loading.
    if (it == ads.end() || !it->second.ready) {
        line("not-ready", unit);
        return;
    }
    // Checked before the ad is used up, so a show refused here leaves it loaded for later.
    if (card_.open) {
        line("already-showing", unit);
        return;
    }
    // Shown once: the next show needs a new request (the game makes it at once).
    ads.erase(it);
    // The kind and unit must be set before makeCardView() runs, since it reads them from card_.
    card_.open = true;
    card_.kind = kind;
    card_.unit = unit;
    // The 0 is never compared: frame() looks at closeAt only when an automatic close is set.
    card_.closeAt = options_.autoCloseSeconds ? now() + *options_.autoCloseSeconds : 0;
    line(kind == Kind::Interstitial ? "interstitial-shown" : "rewarded-shown", unit);
    card_.view.reset(&makeCardView());
}

void ScreenAdsBackend::showInterstitial(const std::string& unit) {
    log_.showInterstitial(unit);
    showFullScreen(interstitials_, Kind::Interstitial, unit);
}

void ScreenAdsBackend::showRewardedVideo(const std::string& unit) {
    log_.showRewardedVideo(unit);
    showFullScreen(rewarded_, Kind::Rewarded, unit);
}

void ScreenAdsBackend::closeCard() {
    // Both the Close button and the timer in frame() lead here; the flag makes a second call do
    // nothing, so the closing line is written once per card.
    if (!card_.open) return;
    card_.open = false;
    line(card_.kind == Kind::Interstitial ? "interstitial-closed" : "rewarded-closed", card_.unit);
    if (GameObject* v = card_.view.get()) engine_.destroy(v);
    card_.view.reset();
}

void ScreenAdsBackend::frame(Engine&) {
    const double t = now();
    if (ready_ && t >= readyAt_) {
        engine_.log().write("ads: initialised");
        // Taken out and cleared before the call, so that a callback which calls initialise() again
        // keeps its new callback. Clearing it also makes this run once.
        auto ready = std::move(ready_);
        ready_ = nullptr;
        ready();
    }
    for (auto& [unit, b] : banners_) {
        // The loaded line is written once per request, even for a hidden banner, which gets no
        // view until it is shown.
        if (!b.loaded && t >= b.loadedAt) {
            b.loaded = true;
            line("banner-loaded", unit);
        }
        GameObject* v = b.view.get();
        // Covers the first drawing, a show after a hide, and a view lost with its scene, since all
        // three leave a visible, loaded banner without an object.
        if (b.loaded && b.visible && !v) b.view.reset(&makeBannerView(unit, b));
        else if (v && !b.visible) {
            engine_.destroy(v);
            b.view.reset();
        }
    }
    // The address of the map tells the two kinds apart when the line is written.
    for (auto* ads : {&interstitials_, &rewarded_})
        for (auto& [unit, ad] : *ads)
            if (!ad.ready && t >= ad.readyAt) {
                ad.ready = true;
                line(ads == &interstitials_ ? "interstitial-loaded" : "rewarded-loaded", unit);
            }
    if (card_.open) {
        // An expired card closes before any redraw, so one lost to a scene load is not rebuilt
        // just to be closed.
        if (options_.autoCloseSeconds && t >= card_.closeAt) closeCard();
        else if (!card_.view) card_.view.reset(&makeCardView()); // a scene load took it away
    }
}

GameObject* ScreenAdsBackend::bannerView(const std::string& unit) const {
    auto it = banners_.find(unit);
    // Also null for a known unit that is loading or hidden, or whose view is waiting for the next
    // frame to be redrawn.
    return it == banners_.end() ? nullptr : it->second.view.get();
}

GameObject& ScreenAdsBackend::makeBannerView(const std::string& unit, const Banner& b) {
    GameObject& o = engine_.createObject("AdBanner " + unit);
    const Vec2 corner = cornerOf(b.position);
    const Vec2 size{float(b.size.width), float(b.size.height)};
    auto& back = o.add<UiImage>();
    back.color = kPanel;
    back.sprite = engine_.resources().texture("panel");
    back.raycastTarget = false;
    // Using the corner as both anchor and pivot keeps the banner flush with the edges: at the
    // bottom right, {1, 0}, its own lower right corner lies on that of the screen.
    place(back, corner, corner, {0, 0}, size);

    // Chooses between two layouts: a 300 by 250 banner gets three lines of text, a 320 by 50 strip
    // only two, with the size joined to the title.
    const bool big = b.size.height >= 100;
    // The "AD" mark in the corner, as every real placement carries one.
    GameObject& mark = engine_.createObject("Mark", &o);
    auto& tag = mark.add<UiImage>();
    tag.color = kTitle;
    tag.raycastTarget = false;
    place(tag, {0, 1}, {0, 1}, {4, -4}, {28, 16});
    GameObject& markText = engine_.createObject("Text", &mark);
    auto& mt = markText.add<UiText>();
    mt.text = "AD";
    mt.fontSize = 12;
    mt.color = kDarkText;
    mt.alignment = UiText::Alignment::MiddleCenter;
    mt.raycastTarget = false;
    place(mt, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {28, 16});

    const std::string sizeText = std::to_string(b.size.width) + " x " + std::to_string(b.size.height);
    if (big) {
        label(engine_, o, "Title", "PLACEHOLDER AD", 26, kTitle, {0, 40}, {size.x - 20, 40});
        label(engine_, o, "Size", "medium rectangle " + sizeText, 16, kWhite, {0, -5}, {size.x - 20, 30});
        label(engine_, o, "Unit", unit, 14, kWhite, {0, -45}, {size.x - 20, 30});
    } else {
        // Shifted 10 to the right and 40 narrower than the strip, to make room for the mark at the
        // left.
        label(engine_, o, "Title", "PLACEHOLDER AD  " + sizeText, 16, kTitle, {10, 9}, {size.x - 40, 22});
        label(engine_, o, "Unit", unit, 12, kWhite, {10, -11}, {size.x - 40, 18});
    }
    return o;
}

GameObject& ScreenAdsBackend::makeCardView() {
    GameObject& o = engine_.createObject("AdCard");
    o.setActive(false); // the focus group takes its buttons when it is first shown
    auto& dim = o.add<UiImage>();
    dim.color = kDim;
    place(dim, {0, 0}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // Must follow place(), which put both anchors at {0, 0}. With the far anchor at {1, 1} and a
    // size of zero, the dimming covers the whole area.
    dim.setAnchorMax({1, 1});
    // Takes the clicks that would go through the card to the game's buttons under it.
    o.add<UiButton>();
    auto& card = o.add<AdCard>();
    // The token is tested before `this` is touched, so a card left behind by a destroyed backend
    // does nothing when closed.
    card.onClose = [this, alive = std::weak_ptr<const bool>(alive_)] {
        if (!alive.expired()) closeCard();
    };

    GameObject& panel = engine_.createObject("Panel", &o);
    auto& back = panel.add<UiImage>();
    back.color = kPanel;
    back.sprite = engine_.resources().texture("panel");
    back.raycastTarget = false;
    // The panel and its contents are children of the dimmed root, so destroying the root in
    // closeCard() removes them all.
    place(back, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {560, 340});
    const bool rewarded = card_.kind == Kind::Rewarded;
    label(engine_, panel, "Title", rewarded ? "REWARDED VIDEO" : "ADVERTISEMENT", 32, kTitle, {0, 120}, {500, 50});
    label(engine_, panel, "Body",
          rewarded ? "A placeholder rewarded video would play here." : "A placeholder full-screen ad would show here.", 18,
          kWhite, {0, 40}, {500, 60});
    label(engine_, panel, "Unit", "ad unit " + shown(card_.unit), 14, kWhite, {0, -10}, {500, 30});

    GameObject& close = engine_.createObject("Close", &panel);
    auto& look = close.add<UiImage>();
    look.color = kButton;
    look.sprite = engine_.resources().texture("button");
    place(look, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -110}, {160, 50});
    auto& button = close.add<UiButton>();
    // The click is bound by name to the AdCard on the root object, whose onClose set above ends in
    // closeCard().
    button.onClick.push_back({Ref<GameObject>(&o), "AdCard", "Close", {}});
    label(engine_, close, "Label", "CLOSE", 20, kWhite, {0, 0}, {160, 50});

    auto& keys = o.add<UiFocusGroup>();
    // Close is both the only button in the group and its default, so the keyboard can close the
    // card without first moving to it.
    keys.buttons.emplace_back(&button);
    keys.defaultButton.reset(&button);
    keys.modal = true;
    // Last, once the group holds its button, since activation is when the group takes it up.
    o.setActive(true);
    return o;
}

} // namespace sc
