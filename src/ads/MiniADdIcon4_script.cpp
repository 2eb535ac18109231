/*
 * Supplies this slot's entry, which the inherited onUpdate requests until non-empty.
 */
#include "ads/MiniADdIcon4_script.h"

#include "ads/OrvantaAds.h"

namespace sc {

std::string MiniADdIcon4_script::entry() const { return OrvantaAds::getaddsurlpackage4(); }

} // namespace sc
