#pragma once

namespace sc {

class TypeRegistry;

// Registers the sound board and the message log.
void registerAudioTypes(TypeRegistry& types);

} // namespace sc
