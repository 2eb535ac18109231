#pragma once
#include "platform/core/Behaviour.h"

namespace sc {

// A video button: shows the rewarded video and loads the next one. Nothing is granted for it.
class SHow_Rvdo : public Behaviour {
public:
    void Show_video();
};

} // namespace sc
