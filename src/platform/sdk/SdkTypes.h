#pragma once

namespace sc {

class TypeRegistry;

// The outside services' components that scenes and buttons name (the ad cards' close button).
void registerSdkTypes(TypeRegistry& types);

} // namespace sc
