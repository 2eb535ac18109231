/*
 * Supplies this slot's entry, which the inherited onUpdate requests until non-empty.
 */
#include "ads/MiniADdIcon3_script.h"

#include "ads/OrvantaAds.h"

namespace sc {

std::string MiniADdIcon3_script::entry() const { return OrvantaAds::getaddsurlpackage3(); }

} // namespace sc
