#pragma once
#include <string>

#include "platform/ui/UiElement.h"

namespace sc {

// A text label drawn inside its rectangle.
class UiText : public UiElement {
public:
    enum class Alignment {
        UpperLeft, UpperCenter, UpperRight,
        MiddleLeft, MiddleCenter, MiddleRight,
        LowerLeft, LowerCenter, LowerRight,
    };

    std::string text;
    int fontSize = 14; // design pixels
    Color color{0.2f, 0.2f, 0.2f, 1};
    Alignment alignment = Alignment::UpperLeft;
};

} // namespace sc
