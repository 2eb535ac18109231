#include "ads/MiniADdIcon4_script.h"

#include "ads/OrvantaAds.h"

namespace sc {

MiniAdIconSlot::Shared MiniADdIcon4_script::shared() const {
    return {url, miniicon_url, tempaddpackage, checkurl, miconok, icon1ok, icon2ok, checkall};
}

std::string MiniADdIcon4_script::entry() const { return OrvantaAds::getaddsurlpackage4(); }

} // namespace sc
