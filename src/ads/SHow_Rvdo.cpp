#include "ads/SHow_Rvdo.h"

#include "platform/core/Engine.h"
#include "platform/sdk/AdsSdk.h"
#include "shell/AdPlacements.h"

namespace sc {

void SHow_Rvdo::Show_video() {
    AdsSdk& sdk = AdsSdk::of(engine());
    // The one caller that asks the SDK itself; the identifiers still come from AdPlacements.
    AdPlacements::ensureLoaded();
    sdk.showRewardedVideo(AdPlacements::_VideoOnRewardId);
    AdPlacements::loadRewardedVideo(sdk, AdPlacements::_VideoOnRewardId);
}

} // namespace sc
