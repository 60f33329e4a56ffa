/*
 * Builds the path that names a button in a replay, and registers the interface components with the
 * fields that can be authored and the rules on their values.
 */
#include "platform/ui/UiComponents.h"

#include "platform/scene/FieldRules.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"

namespace scramble {

// Recurses up to the root, so each level carries its own place, as in
// "Canvas#0/MenuPanel#0/PlayButton#0". The path changes when an object on it is renamed or when a
// sibling of the same name is put before it.
std::string Button::PathOf(const SceneObject& object) {
    const Transform* parent = object.transform.Parent();
    const auto& siblings = parent ? parent->Children() : object.GetScene().RootTransforms();
    int place = 0;
    for (const Transform* sibling : siblings) {
        if (&sibling->Object() == &object) break;
        // Adds 1 for an equal name and 0 otherwise. Among siblings Play, Lock, Play the second
        // Play gets place 1, as Lock does not count.
        place += sibling->Object().name == object.name;
    }
    std::string path = parent ? PathOf(parent->Object()) + "/" : std::string();
    return path + object.name + "#" + std::to_string(place);
}

// State set at run time, such as a button's onClick, a canvas's renderCamera and the joystick's
// input, is not registered.
void RegisterUiComponents(ComponentRegistry& r) {
    r.Register<UiRect>("UiRect")
        .Field("anchorMin", &UiRect::anchorMin)
        .Field("anchorMax", &UiRect::anchorMax)
        .Field("offset", &UiRect::offset)
        .Field("size", &UiRect::size);
    r.Register<Canvas>("Canvas")
        .Field("sortOrder", &Canvas::sortOrder)
        .Field("isModal", &Canvas::isModal)
        .Field("hidesBelow", &Canvas::hidesBelow);
    r.Register<TextLabel>("TextLabel")
        .Field("text", &TextLabel::text)
        .Field("fontSize", &TextLabel::fontSize, Rules::Positive())
        .Field("color", &TextLabel::color)
        .Field("align", &TextLabel::align)
        .Field("outline", &TextLabel::outline)
        .Field("minPixelSize", &TextLabel::minPixelSize);
    r.Register<ImageView>("ImageView")
        .Field("sprite", &ImageView::sprite)
        .Field("color", &ImageView::color)
        .Field("fillAmount", &ImageView::fillAmount, Rules::Between(0, 1))
        .Field("cornerRadius", &ImageView::cornerRadius, Rules::NotNegative());
    r.Register<Button>("Button").Field("interactable", &Button::interactable).Field("color", &Button::color);
    r.Register<Joystick>("Joystick")
        .Field("snapX", &Joystick::snapX)
        .Field("snapY", &Joystick::snapY)
        .Field("deadZone", &Joystick::deadZone, Rules::Between(0, 1))
        .Field("sensitivity", &Joystick::sensitivity, Rules::NotNegative());
    r.Register<ScrollView>("ScrollView").Field("verticalValue", &ScrollView::verticalValue);
}

}  // namespace scramble
