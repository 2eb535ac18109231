#pragma once

namespace sc {

class TypeRegistry;

// The start-up scene's behaviours and the store and video buttons.
void registerAdsTypes(TypeRegistry& types);

} // namespace sc
