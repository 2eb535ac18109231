#pragma once
#include <string>

#include "ads/MiniAdIconSlot.h"

namespace sc {

// The cross-promotion icon slot of the configuration's PackageC.
class MiniADdIcon3_script : public MiniAdIconSlotOf<MiniADdIcon3_script> {
protected:
    std::string entry() const override;
    const char* slotName() const override { return "MiniADdIcon3_script"; }
};

} // namespace sc
