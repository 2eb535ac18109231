#pragma once
#include "platform/core/Resources.h"
#include "platform/ui/UiElement.h"

namespace sc {

// A picture (or a plain colour when it has no sprite) filling its rectangle; a filled image
// shows only a part of it, as progress bars and spinners do.
class UiImage : public UiElement {
public:
    enum class Type { Simple, Filled };
    // How a filled image is cut: None shows it whole; Horizontal from the left, Vertical from
    // the bottom, Radial360 clockwise from the top.
    enum class FillMethod { None, Horizontal, Vertical, Radial360 };

    Color color{1, 1, 1, 1};
    TextureRef sprite;
    Type imageType = Type::Simple; // not "type", which names the component in a scene file
    FillMethod fillMethod = FillMethod::Radial360;

    // Always within 0..1: larger values read as 1, smaller (and NaN) as 0.
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount);

private:
    float fillAmount_ = 1;
};

} // namespace sc
