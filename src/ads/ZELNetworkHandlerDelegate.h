#pragma once
#include <string>

#include "platform/core/Behaviour.h"

namespace sc {

// What a NetworkHandler tells about its download: the body, or why there is none.
class ZELNetworkHandlerDelegate : public Behaviour {
public:
    virtual void NetworkCallFailure(const std::string& error) = 0;
    virtual void NetworkCallSuccess(const std::string& body) = 0;
};

} // namespace sc
