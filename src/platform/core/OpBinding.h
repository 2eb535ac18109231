#pragma once
#include <string>
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/core/OpArg.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace sc {

// An operation called by name on a behaviour of an object, as a UI button does it. In a scene
// file: {"target": "Main Camera", "behaviour": "PanelsHandler_GGegone", "op": "Btn_Next"}, with
// an optional "arg" (a number, a string, or {"object": OBJECT} for an operation that takes an
// object or one of its components).
struct OpBinding {
    Ref<GameObject> target;
    std::string behaviour;
    std::string op;
    OpArg arg;
};

// Calls the binding on the first component of that type on the target. When the target, the
// component or the operation is missing it logs an error naming `caller` and returns false.
bool callBinding(Engine& engine, const OpBinding& binding, std::string_view caller);

template <>
struct FieldTraits<OpBinding> {
    static std::string expected();
    static void load(OpBinding& v, const nlohmann::json& j, const LoadContext& ctx);
    static void copy(const OpBinding& a, OpBinding& b, const Remap& m) {
        b = a;
        b.target.reset(m.map(a.target.get()));
        if (auto* o = std::get_if<Ref<GameObject>>(&a.arg)) b.arg = Ref<GameObject>(m.map(o->get()));
    }
    // Reads as the target, so that a script can follow a button to what it calls.
    static ScriptValue read(const OpBinding& v, int) { return v.target.get(); }
};

} // namespace sc
