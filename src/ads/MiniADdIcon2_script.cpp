/*
 * Supplies this slot's entry, which the inherited onUpdate requests until non-empty.
 */
#include "ads/MiniADdIcon2_script.h"

#include "ads/OrvantaAds.h"

namespace sc {

std::string MiniADdIcon2_script::entry() const { return OrvantaAds::getaddsurlpackage2(); }

} // namespace sc
