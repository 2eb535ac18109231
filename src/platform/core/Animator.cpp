/*
 * Reads parameters through one lookup that leaves the maps unchanged: a name never set gives its
 * type's zero value, where operator[] would add an entry.
 */
#include "platform/core/Animator.h"

namespace sc {

namespace {

template <class M>
typename M::mapped_type lookup(const M& m, const std::string& name) {
    auto it = m.find(name);
    return it == m.end() ? typename M::mapped_type{} : it->second;
}

} // namespace

bool Animator::getBool(const std::string& name) const { return lookup(bools_, name); }
int Animator::getInt(const std::string& name) const { return lookup(ints_, name); }
float Animator::getFloat(const std::string& name) const { return lookup(floats_, name); }

} // namespace sc
