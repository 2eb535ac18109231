#include "ads/MiniADdIcon2_script.h"

#include "ads/OrvantaAds.h"

namespace sc {

MiniAdIconSlot::Shared MiniADdIcon2_script::shared() const {
    return {url, miniicon_url, tempaddpackage, checkurl, miconok, icon1ok, icon2ok, checkall};
}

std::string MiniADdIcon2_script::entry() const { return OrvantaAds::getaddsurlpackage2(); }

} // namespace sc
