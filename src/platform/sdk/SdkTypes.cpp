/*
 * Registers AdCard by name, with Close as an operation callable by name.
 */
#include "platform/sdk/SdkTypes.h"

#include "platform/core/TypeRegistry.h"
#include "platform/sdk/AdCard.h"

namespace sc {

void registerSdkTypes(TypeRegistry& types) { types.type<AdCard>("AdCard").op("Close", &AdCard::Close); }

} // namespace sc
