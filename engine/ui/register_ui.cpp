/*
 * Connects the widget types to the registry and the interface system to an engine. registerUiTypes
 * pairs scene-data keys with the members they fill, so a key can't be renamed without also
 * changing the scenes and templates that use it. installUi creates the system on the first call
 * and hands it the canvases that already exist. It does not register the types, so a caller needs
 * both functions, as the test world shows.
 */
#include "engine/core/engine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/group_opacity.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/layout_rect.hpp"
#include "engine/ui/outline.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text_input.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine::ui {
void registerUiTypes(Registry& r) {
    r.add<LayoutRect>("LayoutRect")
        .field("anchorMin", &LayoutRect::anchorMin)
        .field("anchorMax", &LayoutRect::anchorMax)
        .field("pivot", &LayoutRect::pivot)
        .field("size", &LayoutRect::size)
        .field("offset", &LayoutRect::offset);
    r.add<Canvas>("Canvas")
        .field("space", &Canvas::space)
        .field("sortOrder", &Canvas::sortOrder)
        .field("scaleWithScreen", &Canvas::scaleWithScreen)
        .field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("receivesPointer", &Canvas::receivesPointer)
        .field("facesCamera", &Canvas::facesCamera);
    r.add<Label>("Label")
        .field("text", &Label::text)
        .field("font", &Label::font)
        .field("fontSize", &Label::fontSize)
        .field("color", &Label::color)
        .field("align", &Label::align)
        .field("raycastTarget", &Label::raycastTarget);
    r.add<Image>("Image")
        .field("sprite", &Image::sprite)
        .field("color", &Image::color)
        .field("fill", &Image::fill)
        .field("fillFraction", &Image::fillFraction)
        .field("fillFromEnd", &Image::fillFromEnd)
        .field("raycastTarget", &Image::raycastTarget);
    r.add<Outline>("Outline").field("color", &Outline::color).field("distance", &Outline::distance);
    r.add<GroupOpacity>("GroupOpacity")
        .field("alpha", &GroupOpacity::alpha)
        .field("interactable", &GroupOpacity::interactable)
        .field("blocksPointer", &GroupOpacity::blocksPointer);
    // Besides its fields, Button registers an operation: op gives click a name, which is how
    // bindings refer to what they call.
    r.add<Button>("Button")
        .field("interactable", &Button::interactable)
        .field("normalTint", &Button::normalTint)
        .field("disabledTint", &Button::disabledTint)
        .field("onClick", &Button::onClick)
        .op("click", &Button::click);
    // Slider and TextInput list their fields in a static describe of their own, because value_ and
    // text_ are private and a pointer to them can't be formed here.
    r.addDescribed<Slider>("Slider");
    r.addDescribed<Dropdown>("Dropdown");
    r.addDescribed<TextInput>("TextInput");
}

UiSystem& installUi(Engine& engine) {
    // A second call returns the system already there, so callers need not check first and the loop
    // below runs once per system.
    if (UiSystem* ui = UiSystem::find(engine)) return *ui;
    // The cast in the loop also accepts types derived from Canvas, and canvases already marked
    // removed are left out.
    UiSystem& ui = engine.addSystem<UiSystem>(engine);
    // Canvases already in the scene joined before the service was there.
    for (SceneObject* o : engine.objects().liveObjects())
        for (const auto& c : o->components())
            if (auto* canvas = dynamic_cast<Canvas*>(c.get()); canvas && !canvas->removed())
                ui.addCanvas(*canvas);
    return ui;
}
}  // namespace engine::ui
