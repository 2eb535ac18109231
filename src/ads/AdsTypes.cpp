#include "ads/AdsTypes.h"

#include "ads/GameStartScript.h"
#include "ads/RateUs.h"
#include "ads/SHow_Rvdo.h"
#include "platform/core/TypeRegistry.h"

namespace sc {

void registerAdsTypes(TypeRegistry& types) {
    types.type<GameStartScript>("GameStartScript");
    types.type<RateUs>("RateUs").op("FeedBack", &RateUs::FeedBack);
    types.type<SHow_Rvdo>("SHow_Rvdo").op("Show_video", &SHow_Rvdo::Show_video);
}

} // namespace sc
