#pragma once
// The interface parts one object can carry, found once and kept until a part comes or goes.
namespace engine {
class Component;
class SceneObject;
}

namespace engine::ui {
class Canvas;
class Label;
class Image;
class Outline;
class GroupOpacity;
class Button;
class Slider;
class Dropdown;
class TextInput;

struct WidgetParts {
    Canvas* canvas = nullptr;
    Label* label = nullptr;
    Image* image = nullptr;
    Outline* outline = nullptr;
    GroupOpacity* group = nullptr;
    Button* button = nullptr;
    Slider* slider = nullptr;
    Dropdown* dropdown = nullptr;
    TextInput* input = nullptr;
};

// Tells the interface that a part of a widget came, went, or was shown, hidden, enabled or
// disabled, so that the next query lays the widgets out again.
void widgetChanged(Component& part);
// Whether a change of the widget or canvas on `object` may alter what catches the pointer: not
// when the nearest canvas at or above it never catches it and is not a layer inside another.
bool mayCatchPointer(const SceneObject& object);
}  // namespace engine::ui
