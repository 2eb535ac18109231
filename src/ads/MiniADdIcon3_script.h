#pragma once
#include <string>

#include "ads/MiniAdIconSlot.h"

namespace sc {

// The cross-promotion icon slot of the configuration's PackageC.
class MiniADdIcon3_script : public MiniAdIconSlot {
public:
    static inline std::string url, miniicon_url, tempaddpackage;
    static inline bool checkurl = false, miconok = false, icon1ok = false, icon2ok = false, checkall = false;

    // Back to the start of a run (tests).
    static void reset() {
        url = miniicon_url = tempaddpackage = "";
        checkurl = miconok = icon1ok = icon2ok = checkall = false;
    }

protected:
    Shared shared() const override;
    std::string entry() const override;
    const char* slotName() const override { return "MiniADdIcon3_script"; }
};

} // namespace sc
