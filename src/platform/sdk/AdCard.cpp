#include "platform/sdk/AdCard.h"

namespace sc {

void AdCard::Close() {
    // The stand-in forgets the card inside the call; keep the callback alive until it returns.
    if (auto fn = onClose) fn();
}

} // namespace sc
