#pragma once

namespace sc {

class TypeRegistry;

// Registers the shell's behaviours and every process-wide shared field of the game that the
// level flow relies on, under "Class.field", so that play scripts can read them.
void registerShellTypes(TypeRegistry& types);

} // namespace sc
