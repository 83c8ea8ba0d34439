/*
 * Edits a line of UTF-8 text from the keyboard while the field has the focus. A click asks the
 * interface system for the focus; takeTyping then applies a frame's input through insert and
 * erase, updates the label and placeholder, and notifies. The caret counts code points, not bytes,
 * so byteOffsetOf translates it before text_ is touched.
 */
#include "engine/ui/text_input.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/pointer_event.hpp"
#include "engine/ui/text_align.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine::ui {
namespace {
bool controlByte(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F;
}
}  // namespace

// Listeners are not copied, while the bindings are; a new field has to be added to this list by
// hand.
TextInput::TextInput(const TextInput& o)
    : InteractiveWidget(o),
      characterLimit(o.characterLimit),
      textLabel(o.textLabel),
      placeholder(o.placeholder),
      onValueChanged(o.onValueChanged),
      onSubmit(o.onSubmit),
      text_(o.text_),
      caret_(o.caret_) {}

void TextInput::describe(TypeBuilder<TextInput>& t) {
    t.field("interactable", &TextInput::interactable)
        .field("text", &TextInput::text_)
        .field("characterLimit", &TextInput::characterLimit)
        .field("textLabel", &TextInput::textLabel)
        .field("placeholder", &TextInput::placeholder)
        .field("onValueChanged", &TextInput::onValueChanged)
        .field("onSubmit", &TextInput::onSubmit);
}

void TextInput::setText(std::string text) {
    text_ = std::move(text);
    caret_ = codePointCount(text_);
    refreshShown();
}

bool TextInput::focused() const {
    // An object that is not live is never focused, and the engine is not asked for in that case.
    const UiSystem* ui = live() ? UiSystem::find(engine()) : nullptr;
    return ui && ui->focusedInput() == this;
}

void TextInput::onPointerClick(const PointerEvent& event) {
    if (event.button != 0 || !interactableInHierarchy()) return;
    if (auto* ui = UiSystem::find(engine())) ui->focus(this);
    caret_ = codePointCount(text_);
}

void TextInput::takeTyping(const InputState& input) {
    if (!interactableInHierarchy()) return;
    // Scene data fills text_ directly without moving the caret, so the caret is brought into range
    // before use.
    caret_ = std::clamp(caret_, 0, codePointCount(text_));
    bool edited = insert(input.text());
    // At caret 0 this asks for index -1, which erase refuses, so the caret can't become negative.
    if (input.keyPressed(Key::backspace) && erase(caret_ - 1)) {
        --caret_;
        edited = true;
    }
    // erase stands first because || would skip it when something was already edited.
    if (input.keyPressed(Key::del)) edited = erase(caret_) || edited;
    if (input.keyPressed(Key::left)) caret_ = std::max(0, caret_ - 1);
    if (input.keyPressed(Key::right)) caret_ = std::min(codePointCount(text_), caret_ + 1);
    // Several edits in one frame give a single notification, and it comes before any submit.
    if (edited) {
        refreshShown();
        changed();
    }
    if (input.keyPressed(Key::enter)) submit();
    // The focus is checked again because a submit callback may already have moved it to another
    // field.
    if (input.keyPressed(Key::enter) || input.keyPressed(Key::escape))
        if (auto* ui = UiSystem::find(engine()); ui && ui->focusedInput() == this) ui->focus(nullptr);
}

bool TextInput::insert(std::string_view typed) {
    bool any = false;
    std::size_t i = 0;
    while (i < typed.size()) {
        // One code point at a time, so the limit never splits a character.
        std::size_t end = i + 1;
        while (end < typed.size() && (static_cast<unsigned char>(typed[end]) & 0xC0) == 0x80) ++end;
        const std::string_view one = typed.substr(i, end - i);
        i = end;
        // Drops control characters such as tab and newline, so the text stays on one line.
        if (controlByte(one.front())) continue;
        // The rest of the typed text is discarded once the limit is reached.
        if (characterLimit > 0 && codePointCount(text_) >= characterLimit) break;
        text_.insert(byteOffsetOf(text_, caret_), one);
        ++caret_;
        any = true;
    }
    return any;
}

bool TextInput::erase(int at) {
    if (at < 0 || at >= codePointCount(text_)) return false;
    const std::size_t from = byteOffsetOf(text_, at);
    // Removes all bytes of one character: index 2 of "Zoë" starts at byte 2 and ends at 4, so two
    // bytes go.
    text_.erase(from, byteOffsetOf(text_, at + 1) - from);
    return true;
}

void TextInput::submit() {
    // The list and the text are copied because a callback may add listeners or call setText.
    const auto listeners = submitListeners_;
    const std::string text = text_;
    invokeAll(onSubmit, Literal(text));
    for (const auto& listener : listeners) listener(text);
}

void TextInput::changed() {
    const auto listeners = changeListeners_;
    const std::string text = text_;
    invokeAll(onValueChanged, Literal(text));
    for (const auto& listener : listeners) listener(text);
}

void TextInput::refreshShown() {
    if (Label* label = textLabel.get()) label->text = text_;
    // Switches the placeholder only when its state is wrong, avoiding needless setActive calls.
    if (SceneObject* hint = placeholder.get(); hint && hint->activeSelf() != text_.empty())
        hint->setActive(text_.empty());
}
}  // namespace engine::ui
