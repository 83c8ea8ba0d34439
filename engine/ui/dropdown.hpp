#pragma once
// A dropdown: a list of options and the index of the chosen one. Same value rule as the
// slider: only the player's choices notify, and only when the index changes.
//
// A click opens the option list when the dropdown names one: `list` is the (hidden) panel
// shown while open, and `item` an inactive object inside it that is copied for each option,
// the copies stacked downwards by the item's height (its layout rectangle's size.y); each
// copy's first label gets the option's text, and a click on a copy chooses it. Without
// a list, a click steps to the next option. `caption` shows the chosen option's text.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/object_ref.hpp"
#include "engine/core/registry.hpp"
#include "engine/ui/binding.hpp"
#include "engine/ui/interactive_widget.hpp"

namespace engine::ui {
class Label;

class Dropdown : public InteractiveWidget {
  public:
    std::vector<std::string> options;
    Ref<Label> caption;
    ObjRef list;
    ObjRef item;
    std::vector<OperationBinding> onValueChanged;

    Dropdown() = default;
    Dropdown(const Dropdown& other);
    static void describe(TypeBuilder<Dropdown>& t);

    // Always a valid index while there are options (0 without options).
    int value() const;
    void setValue(int index);  // silent
    void setOptions(std::vector<std::string> newOptions);
    // A choice made by the player: closes the list and notifies when the index changed.
    void choose(int index);
    void addListener(std::function<void(int)> listener) { listeners_.push_back(std::move(listener)); }
    void clearListeners() { listeners_.clear(); }

    bool isOpen() const { return open_; }
    void open();
    void close();

    void onCreate() override { refreshCaption(); }
    void onPointerClick(const PointerEvent& event) override;

  private:
    void refreshCaption();
    int value_ = 0;
    bool open_ = false;
    std::vector<ObjRef> shownItems_;
    std::vector<std::function<void(int)>> listeners_;
};
}  // namespace engine::ui
