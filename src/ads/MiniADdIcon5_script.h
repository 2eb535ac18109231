#pragma once
#include <string>

#include "ads/MiniAdIconSlot.h"

namespace sc {

// The cross-promotion icon slot of the configuration's PackageE.
class MiniADdIcon5_script : public MiniAdIconSlotOf<MiniADdIcon5_script> {
protected:
    std::string entry() const override;
    const char* slotName() const override { return "MiniADdIcon5_script"; }
};

} // namespace sc
