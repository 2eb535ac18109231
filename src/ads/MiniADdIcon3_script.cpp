#include "ads/MiniADdIcon3_script.h"

#include "ads/OrvantaAds.h"

namespace sc {

MiniAdIconSlot::Shared MiniADdIcon3_script::shared() const {
    return {url, miniicon_url, tempaddpackage, checkurl, miconok, icon1ok, icon2ok, checkall};
}

std::string MiniADdIcon3_script::entry() const { return OrvantaAds::getaddsurlpackage3(); }

} // namespace sc
