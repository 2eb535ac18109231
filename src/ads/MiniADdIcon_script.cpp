#include "ads/MiniADdIcon_script.h"

#include "ads/OrvantaAds.h"

namespace sc {

MiniAdIconSlot::Shared MiniADdIcon_script::shared() const {
    return {url, miniicon_url, tempaddpackage, checkurl, miconok, icon1ok, icon2ok, checkall};
}

std::string MiniADdIcon_script::entry() const { return OrvantaAds::getaddsurlpackage(); }

} // namespace sc
