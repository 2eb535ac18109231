#include "platform/core/OpArg.h"

#include <stdexcept>

namespace sc {

int argToInt(const OpArg& a) {
    if (auto* i = std::get_if<int>(&a)) return *i;
    if (auto* f = std::get_if<float>(&a)) return static_cast<int>(*f);
    if (auto* s = std::get_if<std::string>(&a)) {
        size_t used = 0;
        int v = std::stoi(*s, &used);
        if (used != s->size()) throw std::invalid_argument("not a whole number: " + *s);
        return v;
    }
    return 0;
}

float argToFloat(const OpArg& a) {
    if (auto* i = std::get_if<int>(&a)) return static_cast<float>(*i);
    if (auto* f = std::get_if<float>(&a)) return *f;
    if (auto* s = std::get_if<std::string>(&a)) {
        size_t used = 0;
        float v = std::stof(*s, &used);
        if (used != s->size()) throw std::invalid_argument("not a number: " + *s);
        return v;
    }
    return 0;
}

std::string argToString(const OpArg& a) {
    if (auto* i = std::get_if<int>(&a)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&a)) return std::to_string(*f);
    if (auto* s = std::get_if<std::string>(&a)) return *s;
    return {};
}

} // namespace sc
