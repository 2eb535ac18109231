/*
 * Describes the UI components to the type registry: for each one, the names of its settings and
 * the members or accessor pairs behind them. A plain field goes straight to the member, while a
 * property goes through a getter and a setter, which is how limits and side effects are kept under
 * control. The element types build on the base type's entries, so the base is registered before
 * them. The strings are the outside names, apart from the C++ ones, and data that uses a name
 * depends on its staying the same.
 */
#include "platform/ui/UiTypes.h"

#include "platform/core/OpBinding.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/PositionTween.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiFocusGroup.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiScrollbar.h"
#include "platform/ui/UiText.h"

namespace sc {

void registerUiTypes(TypeRegistry& types) {
    // The base first: the elements below take its fields over.
    types.type<UiElement>("UiElement")
        .property("anchorMin", &UiElement::anchorMin, &UiElement::setAnchorMin)
        .property("anchorMax", &UiElement::anchorMax, &UiElement::setAnchorMax)
        .property("pivot", &UiElement::pivot, &UiElement::setPivot)
        .property("anchoredPosition", &UiElement::anchoredPosition, &UiElement::setAnchoredPosition)
        .property("size", &UiElement::size, &UiElement::setSize)
        .field("raycastTarget", &UiElement::raycastTarget);

    // fillAmount is a property because its member is private and its setter keeps the range: 1.5
    // is stored as 1 and NaN as 0. The enum names are tied to enumerators, not to numbers, so
    // reordering those enums leaves the names valid.
    types.type<UiImage>("UiImage")
        .inherits<UiElement>()
        .field("color", &UiImage::color)
        .field("sprite", &UiImage::sprite)
        .enumField("imageType", &UiImage::imageType, {{"simple", UiImage::Type::Simple}, {"filled", UiImage::Type::Filled}})
        .enumField("fillMethod", &UiImage::fillMethod,
                   {{"none", UiImage::FillMethod::None},
                    {"horizontal", UiImage::FillMethod::Horizontal},
                    {"vertical", UiImage::FillMethod::Vertical},
                    {"radial360", UiImage::FillMethod::Radial360}})
        .property("fillAmount", &UiImage::fillAmount, &UiImage::setFillAmount);

    using A = UiText::Alignment;
    // The names do not depend on the enumerators' order, but UiSystem::drawScreen() does, since it
    // works out column and row from the number.
    types.type<UiText>("UiText")
        .inherits<UiElement>()
        .field("text", &UiText::text)
        .field("fontSize", &UiText::fontSize)
        .field("color", &UiText::color)
        .enumField("alignment", &UiText::alignment,
                   {{"upperLeft", A::UpperLeft},
                    {"upperCenter", A::UpperCenter},
                    {"upperRight", A::UpperRight},
                    {"middleLeft", A::MiddleLeft},
                    {"middleCenter", A::MiddleCenter},
                    {"middleRight", A::MiddleRight},
                    {"lowerLeft", A::LowerLeft},
                    {"lowerCenter", A::LowerCenter},
                    {"lowerRight", A::LowerRight}});

    // The button's settings are plain fields, so setting one runs no code of the button. An empty
    // key means that no key presses it.
    types.type<UiButton>("UiButton")
        .inherits<UiElement>()
        .field("interactable", &UiButton::interactable)
        .field("key", &UiButton::key)
        .field("onPress", &UiButton::onPress)
        .field("onRelease", &UiButton::onRelease)
        .field("onClick", &UiButton::onClick)
        .field("normalColor", &UiButton::normalColor)
        .field("pressedColor", &UiButton::pressedColor)
        .field("disabledColor", &UiButton::disabledColor)
        .field("focusColor", &UiButton::focusColor)
        .field("focused", &UiButton::focused);

    using D = UiScrollbar::Direction;
    // The value uses the setter that calls nobody, so setting it through the registry does not set
    // off onValueChanged. handleSize is stored as given and is limited to 0..1 only where the
    // handle's geometry is worked out.
    types.type<UiScrollbar>("UiScrollbar")
        .inherits<UiElement>()
        .property("value", &UiScrollbar::value, &UiScrollbar::setValueWithoutNotify)
        .field("handleSize", &UiScrollbar::handleSize)
        .enumField("direction", &UiScrollbar::direction,
                   {{"leftToRight", D::LeftToRight},
                    {"rightToLeft", D::RightToLeft},
                    {"bottomToTop", D::BottomToTop},
                    {"topToBottom", D::TopToBottom}})
        .field("interactable", &UiScrollbar::interactable)
        .field("color", &UiScrollbar::color)
        .field("handleColor", &UiScrollbar::handleColor)
        .field("onValueChanged", &UiScrollbar::onValueChanged);

    // Registered without the base's fields, so a focus group has no anchors, size or raycastTarget
    // here.
    types.type<UiFocusGroup>("UiFocusGroup")
        .field("buttons", &UiFocusGroup::buttons)
        .field("defaultButton", &UiFocusGroup::defaultButton)
        .field("focused", &UiFocusGroup::focused)
        .field("modal", &UiFocusGroup::modal);

    // Besides its fields, the tween offers an operation: the method play is registered under the
    // name "Play", with a capital letter.
    types.type<PositionTween>("PositionTween")
        .field("from", &PositionTween::from)
        .field("to", &PositionTween::to)
        .field("duration", &PositionTween::duration)
        .field("delay", &PositionTween::delay)
        .enumField("style", &PositionTween::style,
                   {{"once", PositionTween::Style::Once},
                    {"loop", PositionTween::Style::Loop},
                    {"pingPong", PositionTween::Style::PingPong}})
        .field("ignoreTimeScale", &PositionTween::ignoreTimeScale)
        .op("Play", &PositionTween::play);
}

} // namespace sc
