#pragma once

namespace sc {
class TypeRegistry;
void registerGameTypes(TypeRegistry& types);
} // namespace sc
