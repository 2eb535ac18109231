/*
 * Loads bindings from scene JSON and calls them by name. load checks the shape and the names'
 * presence, while callBinding resolves target, component and operation at call time, logging the
 * first of them that is missing.
 */
#include "platform/core/OpBinding.h"

#include <limits>

#include "platform/core/Engine.h"

namespace sc {

bool callBinding(Engine& engine, const OpBinding& b, std::string_view caller) {
    const std::string what = std::string(caller) + ": " + b.behaviour + "." + b.op;
    GameObject* target = b.target.get();
    if (!target) {
        engine.log().error(what + ": the target object is missing or destroyed");
        return false;
    }
    Component* c = target->getByTypeName(b.behaviour);
    if (!c) {
        engine.log().error(what + ": " + target->path() + " has no " + b.behaviour);
        return false;
    }
    // callOp logs what the operation throws; the button goes on with its next binding.
    const bool found = engine.callOp(*c, b.op, b.arg);
    if (!found) engine.log().error(what + ": " + b.behaviour + " on " + target->path() + " has no operation " + b.op);
    return found;
}

std::string FieldTraits<OpBinding>::expected() {
    return "a binding {\"target\": OBJECT, \"behaviour\": NAME, \"op\": NAME, \"arg\": NUMBER or STRING}";
}

void FieldTraits<OpBinding>::load(OpBinding& v, const nlohmann::json& j, const LoadContext& ctx) {
    if (!j.is_object()) throw FieldError(expected(), describeJson(j));
    // Filled in apart from v and moved over at the very end, so a FieldError leaves v as it was.
    OpBinding out;
    for (auto& [key, value] : j.items()) {
        if (key == "target") {
            try {
                FieldTraits<Ref<GameObject>>::load(out.target, value, ctx);
            } catch (const FieldError& e) {
                // Puts the key in front of the inner error, so the message tells which part of the
                // binding is wrong.
                throw FieldError("\"target\": " + e.expected, e.found);
            }
        } else if (key == "behaviour" || key == "op") {
            if (!value.is_string() || value.get<std::string>().empty())
                throw FieldError("\"" + key + "\": a non-empty name", describeJson(value));
            (key == "op" ? out.op : out.behaviour) = value.get<std::string>();
        } else if (key == "arg") {
            if (value.is_null())
                out.arg = {};
            else if (value.is_number_integer() && value.get<double>() >= std::numeric_limits<int>::min() &&
                     value.get<double>() <= std::numeric_limits<int>::max())
                out.arg = value.get<int>();
            else if (value.is_number())
                out.arg = value.get<float>();
            else if (value.is_string())
                out.arg = value.get<std::string>();
            else if (value.is_boolean())
                out.arg = value.get<bool>() ? 1 : 0;
            else if (value.is_object() && value.size() == 1 && value.contains("object")) {
                Ref<GameObject> object;
                try {
                    FieldTraits<Ref<GameObject>>::load(object, value["object"], ctx);
                } catch (const FieldError& e) {
                    throw FieldError("\"arg\": {\"object\": " + e.expected + "}", e.found);
                }
                out.arg = object;
            } else
                throw FieldError("\"arg\": a number, a string, true/false, {\"object\": OBJECT} or null", describeJson(value));
        } else {
            throw FieldError(expected(), "the unknown key \"" + key + "\"");
        }
    }
    // Checked after the loop because the keys may come in any order. A missing target is accepted
    // here and is reported by callBinding when the binding is used.
    if (out.behaviour.empty()) throw FieldError(expected(), "a binding without \"behaviour\"");
    if (out.op.empty()) throw FieldError(expected(), "a binding without \"op\"");
    v = std::move(out);
}

} // namespace sc
