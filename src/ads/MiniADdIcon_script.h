#pragma once
#include <string>

#include "ads/MiniAdIconSlot.h"

namespace sc {

// The cross-promotion icon slot of the configuration's PackageA.
class MiniADdIcon_script : public MiniAdIconSlotOf<MiniADdIcon_script> {
protected:
    std::string entry() const override;
    const char* slotName() const override { return "MiniADdIcon_script"; }
};

} // namespace sc
