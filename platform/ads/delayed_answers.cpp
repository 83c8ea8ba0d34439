/*
 * Holds callbacks until their due time and runs them in the order they were posted, not by due
 * time.
 */
#include "platform/ads/delayed_answers.hpp"

#include <algorithm>

namespace platform::ads {
DelayedAnswers::Token DelayedAnswers::post(double due, std::function<void()> answer) {
    const Token token = next_++;
    waiting_.push_back({token, due, std::move(answer)});
    return token;
}

void DelayedAnswers::cancel(Token token) {
    std::erase_if(waiting_, [token](const Waiting& w) { return w.token == token; });
    // An answer in the running batch is only blanked, as erasing it would shift the entries under
    // the delivery loop.
    for (Waiting& w : delivering_)
        if (w.token == token) w.answer = nullptr;
}

void DelayedAnswers::deliverDue(double now) {
    if (!delivering_.empty()) return;  // a callback stepped the frame: the outer delivery goes on
    const auto due = std::stable_partition(waiting_.begin(), waiting_.end(),
                                           [now](const Waiting& w) { return w.due > now; });
    delivering_.assign(std::make_move_iterator(due), std::make_move_iterator(waiting_.end()));
    waiting_.erase(due, waiting_.end());
    for (std::size_t i = 0; i < delivering_.size(); ++i) {
        // Moved out first, so an answer that cancels its own token does not destroy the function
        // being run.
        std::function<void()> answer = std::move(delivering_[i].answer);
        if (answer) answer();
    }
    delivering_.clear();
}
}  // namespace platform::ads
