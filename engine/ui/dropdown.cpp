/*
 * Keeps the chosen index and runs the option list. A click opens the list by copying the model
 * item once per option; a click on a copy goes to choose(), which closes the list and notifies if
 * the index changed. The index is stored as given and brought into range on reading, so options
 * and value may be set in either order.
 */
#include "engine/ui/dropdown.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/layout_rect.hpp"
#include "engine/ui/pointer_event.hpp"

namespace engine::ui {
// Listeners added in code, the open state and the shown copies are not taken over, so a copy
// starts closed with no items of its own.
Dropdown::Dropdown(const Dropdown& o)
    : InteractiveWidget(o),
      options(o.options),
      caption(o.caption),
      list(o.list),
      item(o.item),
      onValueChanged(o.onValueChanged),
      value_(o.value_) {}

void Dropdown::describe(TypeBuilder<Dropdown>& t) {
    t.field("interactable", &Dropdown::interactable)
        .field("options", &Dropdown::options)
        .field("value", &Dropdown::value_)
        .field("caption", &Dropdown::caption)
        .field("list", &Dropdown::list)
        .field("item", &Dropdown::item)
        .field("onValueChanged", &Dropdown::onValueChanged);
}

int Dropdown::value() const {
    if (options.empty()) return 0;
    // With three options, a stored 7 reads as 2 and a stored -1 as 0.
    return std::clamp(value_, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::setValue(int index) {
    value_ = index;
    refreshCaption();
}

void Dropdown::setOptions(std::vector<std::string> newOptions) {
    options = std::move(newOptions);
    refreshCaption();
}

void Dropdown::choose(int index) {
    close();
    // Both sides of the comparison are values in range, so choosing 7 while the last of three
    // options is chosen stays silent.
    const int before = value();
    value_ = index;
    const int now = value();
    value_ = now;
    refreshCaption();
    if (now == before) return;
    // Iterates over a copy, since a listener may add or clear listeners while it runs.
    const auto listeners = listeners_;
    invokeAll(onValueChanged, Literal(now));
    for (const auto& listener : listeners) listener(now);
}

void Dropdown::open() {
    SceneObject* panel = list.get();
    SceneObject* model = item.get();
    if (open_ || !panel || !model) return;
    open_ = true;
    panel->setActive(true);
    model->setActive(false);
    // The items' listeners hold a reference that can be checked, not a bare pointer, in case the
    // dropdown is gone when one is clicked.
    Ref<Dropdown> self(this);
    for (std::size_t i = 0; i < options.size(); ++i) {
        SceneObject& copy = engine().objects().copy(*model, model->parent());
        copy.setName("Item " + std::to_string(i) + ": " + options[i]);
        // Each copy starts at the model's place; with items 40 high the third moves down by 80.
        if (auto* rect = copy.get<LayoutRect>()) rect->offset.y -= rect->size.y * static_cast<float>(i);
        if (auto* text = copy.getInChildren<Label>(true)) text->text = options[i];
        auto* button = copy.get<Button>();
        if (!button) button = &copy.add<Button>();
        const int index = static_cast<int>(i);
        button->addListener([self, index] {
            if (Dropdown* d = self.get()) d->choose(index);
        });
        copy.setActive(true);
        shownItems_.push_back(copy.ref());
    }
}

void Dropdown::close() {
    if (!open_) return;
    open_ = false;
    // At the end of the frame: the click that closes the list may come from one of its items.
    for (const ObjRef& shown : shownItems_)
        if (SceneObject* o = shown.get()) {
            o->setActive(false);
            engine().objects().remove(*o);
        }
    shownItems_.clear();
    if (SceneObject* panel = list.get()) panel->setActive(false);
}

void Dropdown::onPointerClick(const PointerEvent& event) {
    if (event.button != 0 || !interactableInHierarchy()) return;
    if (open_) return close();
    if (list && item) return open();
    // Wraps round: with three options, index 2 is followed by 0.
    if (!options.empty()) choose((value() + 1) % static_cast<int>(options.size()));
}

void Dropdown::refreshCaption() {
    if (Label* label = caption.get())
        label->text = options.empty() ? std::string() : options[static_cast<std::size_t>(value())];
}
}  // namespace engine::ui
