#include "ads/MiniADdIcon5_script.h"

#include "ads/OrvantaAds.h"

namespace sc {

MiniAdIconSlot::Shared MiniADdIcon5_script::shared() const {
    return {url, miniicon_url, tempaddpackage, checkurl, miconok, icon1ok, icon2ok, checkall};
}

std::string MiniADdIcon5_script::entry() const { return OrvantaAds::getaddsurlpackage5(); }

} // namespace sc
