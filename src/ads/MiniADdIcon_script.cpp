/*
 * Supplies this slot's entry, which the inherited onUpdate requests until non-empty.
 */
#include "ads/MiniADdIcon_script.h"

#include "ads/OrvantaAds.h"

namespace sc {

std::string MiniADdIcon_script::entry() const { return OrvantaAds::getaddsurlpackage(); }

} // namespace sc
