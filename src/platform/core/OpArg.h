#pragma once
#include <string>
#include <variant>

namespace sc {

// The single optional argument of an operation called by name, by a button, a message, a timed
// call or a play script.
using OpArg = std::variant<std::monostate, int, float, std::string>;

inline bool hasArg(const OpArg& a) { return !std::holds_alternative<std::monostate>(a); }
int argToInt(const OpArg& a);
float argToFloat(const OpArg& a);
std::string argToString(const OpArg& a);

} // namespace sc
