#pragma once
#include <cmath>
#include <string>

#include "platform/ui/UiText.h"

namespace sc {

// A count of shots as a label shows it: whole numbers without decimals (99, not 99.0).
inline std::string countText(float count) {
    if (count == std::floor(count) && std::fabs(count) < 1e9f) return std::to_string(static_cast<long long>(count));
    std::string s = std::to_string(count);
    while (!s.empty() && s.back() == '0') s.pop_back();
    return s;
}

inline void showCount(UiText* label, float count) {
    if (label) label->text = countText(count);
}

} // namespace sc
