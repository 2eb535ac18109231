#pragma once
#include <string>

#include "ads/MiniAdIconSlot.h"

namespace sc {

// The cross-promotion icon slot of the configuration's PackageB.
class MiniADdIcon2_script : public MiniAdIconSlotOf<MiniADdIcon2_script> {
protected:
    std::string entry() const override;
    const char* slotName() const override { return "MiniADdIcon2_script"; }
};

} // namespace sc
