#pragma once
#include <string>

#include "ads/MiniAdIconSlot.h"

namespace sc {

// The cross-promotion icon slot of the configuration's PackageD.
class MiniADdIcon4_script : public MiniAdIconSlotOf<MiniADdIcon4_script> {
protected:
    std::string entry() const override;
    const char* slotName() const override { return "MiniADdIcon4_script"; }
};

} // namespace sc
