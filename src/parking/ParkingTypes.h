#pragma once

namespace sc {

class TypeRegistry;

// The parking goals and hazards, by the names scenes use.
void registerParkingTypes(TypeRegistry& types);

} // namespace sc
