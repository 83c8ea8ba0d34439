#pragma once
// A rate limit: `rate` tokens per second refill up to `burst`.
namespace rooms {
class TokenBucket {
  public:
    TokenBucket() = default;
    TokenBucket(double rate, double burst) : rate_(rate), burst_(burst), tokens_(burst) {}

    // Takes `amount` tokens at time `now` (seconds); false when there are not enough.
    bool take(double amount, double now);

  private:
    double rate_ = 0, burst_ = 0, tokens_ = 0;
    double last_ = -1;
};
}  // namespace rooms
