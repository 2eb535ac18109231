/*
 * Supplies this slot's entry, which the inherited onUpdate requests until non-empty.
 */
#include "ads/MiniADdIcon5_script.h"

#include "ads/OrvantaAds.h"

namespace sc {

std::string MiniADdIcon5_script::entry() const { return OrvantaAds::getaddsurlpackage5(); }

} // namespace sc
