#pragma once

namespace sc {

class TypeRegistry;

// The scenery's small behaviours and the fields-only helpers scenes bind to.
void registerPropsTypes(TypeRegistry& types);

} // namespace sc
