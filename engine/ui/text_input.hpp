#pragma once
// A text input field. A click gives it the keyboard focus; while focused it takes the text
// typed each frame (at the caret), Backspace and Delete remove a character before or after the
// caret, Left and Right move the caret, Enter submits and Escape leaves the field. A press
// anywhere else takes the focus away. Setting the text from code is silent, like every
// control's value; typing calls onValueChanged, Enter calls onSubmit (both with the text).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/object_ref.hpp"
#include "engine/core/registry.hpp"
#include "engine/ui/binding.hpp"
#include "engine/ui/interactive_widget.hpp"

namespace engine {
class InputState;
}

namespace engine::ui {
class Label;

class TextInput : public InteractiveWidget {
  public:
    int characterLimit = 0;  // 0: no limit
    Ref<Label> textLabel;    // shows the text
    ObjRef placeholder;      // shown while the text is empty
    std::vector<OperationBinding> onValueChanged;
    std::vector<OperationBinding> onSubmit;

    TextInput() = default;
    TextInput(const TextInput& other);
    static void describe(TypeBuilder<TextInput>& t);

    const std::string& text() const { return text_; }
    void setText(std::string text);       // silent; the caret goes to the end
    int caret() const { return caret_; }  // in characters from the start
    bool focused() const;

    void addChangeListener(std::function<void(const std::string&)> f) {
        changeListeners_.push_back(std::move(f));
    }
    void addSubmitListener(std::function<void(const std::string&)> f) {
        submitListeners_.push_back(std::move(f));
    }

    // One frame of keyboard input while focused (the interface calls it in the events phase).
    void takeTyping(const InputState& input);
    void submit();

    void onCreate() override { refreshShown(); }
    void onPointerClick(const PointerEvent& event) override;

  private:
    bool insert(std::string_view typed);
    bool erase(int at);
    void refreshShown();
    void changed();
    std::string text_;
    int caret_ = 0;
    std::vector<std::function<void(const std::string&)>> changeListeners_;
    std::vector<std::function<void(const std::string&)>> submitListeners_;
};
}  // namespace engine::ui
