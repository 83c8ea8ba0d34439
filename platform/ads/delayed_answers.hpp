#pragma once
// Answers of an ad service waiting for their time. An answer posted while others are being
// delivered waits for the next delivery, so a watcher that asks again from its callback is paced
// by the delay (and at least one frame), never looped on the spot.
#include <cstdint>
#include <functional>
#include <vector>

namespace platform::ads {
class DelayedAnswers {
  public:
    using Token = std::uint64_t;

    Token post(double due, std::function<void()> answer);
    // Drops an answer that has not been delivered yet.
    void cancel(Token token);
    void deliverDue(double now);
    bool empty() const { return waiting_.empty(); }

  private:
    struct Waiting {
        Token token;
        double due;
        std::function<void()> answer;
    };
    std::vector<Waiting> waiting_;
    std::vector<Waiting> delivering_;
    Token next_ = 1;
};
}  // namespace platform::ads
