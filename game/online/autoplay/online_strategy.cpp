#include "game/online/autoplay/online_strategy.hpp"

#include <algorithm>
#include <array>

#include "game/common/autoplay/field_sense.hpp"

namespace game::online {
namespace {
using Kind = autoplay::PlayerAction::Kind;

// Troop indexes of the shipped castle: footman, archer, knight, spearman, wizard, champion.
// Weights for a wave's troops; troops past the list (other content) get none.
constexpr std::array<float, 6> computerMix{1.0f, 2.0f, 3.0f, 2.5f, 0.5f, 1.5f};
constexpr std::array<float, 6> carefulMix{0.0f, 1.0f, 2.0f, 0.0f, 0.0f, 4.0f};

bool affordable(const OnlineView& view, int troop) {
    const int price = view.prices[static_cast<std::size_t>(troop)];
    return price >= 0 && view.gold >= static_cast<float>(price);
}
}  // namespace

std::optional<PlayStyle> playStyleNamed(std::string_view name) {
    for (PlayStyle s : {PlayStyle::computer, PlayStyle::beginner, PlayStyle::careful})
        if (name == playStyleName(s)) return s;
    return std::nullopt;
}

const char* playStyleName(PlayStyle style) {
    switch (style) {
        case PlayStyle::beginner:
            return "beginner";
        case PlayStyle::careful:
            return "careful";
        case PlayStyle::computer:
            break;
    }
    return "computer";
}

std::optional<engine::Vec3> threatTo(const OnlineView& view, float range) {
    engine::Vec3 sum{0, 0, 0};
    int n = 0;
    for (const SeenUnit& e : view.enemies)
        if (glm::distance(e.position, view.ownCastle) <= range) {
            sum += e.position;
            ++n;
        }
    if (n == 0) return std::nullopt;
    return sum / static_cast<float>(n);
}

int cheapestTroop(const OnlineView& view) {
    int best = -1;
    for (int i = 0; i < static_cast<int>(view.prices.size()); ++i) {
        const int price = view.prices[static_cast<std::size_t>(i)];
        if (price >= 0 && (best < 0 || price < view.prices[static_cast<std::size_t>(best)])) best = i;
    }
    return best;
}

OnlineStrategy::OnlineStrategy(std::uint64_t seed, PlayStyle style) : rng_(seed), style_(style) {
    nextMoveOrder_ = style_ == PlayStyle::careful ? 20.0f : uniform(25, 35);
}

OnlineStrategy::Action OnlineStrategy::next(const OnlineView& view) {
    if (style_ == PlayStyle::beginner) return beginner(view);
    const std::optional<engine::Vec3> threat = threatTo(view, threatRange);
    // A bomb on a crowd at the gate is worth more than one far off.
    const bool close = threat && glm::distance(*threat, view.ownCastle) < 20.0f;
    const int crowd = style_ == PlayStyle::careful || close ? 2 : 3;
    if (auto a = bomb(view, crowd)) return *a;
    if (auto a = moveOrder(view, threat)) return *a;
    // A careful player leaves a far threat to its army and bomb and keeps its gold for waves.
    const bool defendNow = threat && (style_ != PlayStyle::careful || close || view.own.size() < 2);
    if (defendNow)
        if (auto a = defend(view, *threat)) return *a;
    if (auto a = wave(view)) return *a;
    return {};
}

// The cheapest troop as soon as it is paid for, always on the same spot before the castle.
OnlineStrategy::Action OnlineStrategy::beginner(const OnlineView& view) {
    const int troop = cheapestTroop(view);
    if (troop < 0 || !affordable(view, troop)) return {};
    return {Kind::placeTroop, troop, view.ontoOwnHalf(view.ownCastle + view.forward() * 12.0f), {}, {}};
}

std::optional<OnlineStrategy::Action> OnlineStrategy::bomb(const OnlineView& view, int atLeast) {
    if (!view.bombCharged || view.bombRadius <= 0) return std::nullopt;
    // A little inside the blast's edge: units walk on while the bomb is aimed.
    const auto at = autoplay::densestPoint(view.enemyPositions(), view.bombRadius * 0.8f, atLeast);
    if (!at) return std::nullopt;
    return Action{Kind::dropBomb, 0, *at, {}, {}};
}

// Troops placed between the threat and the castle, the strongest the purse allows.
std::optional<OnlineStrategy::Action> OnlineStrategy::defend(const OnlineView& view, const engine::Vec3& threat) {
    int troop = -1;
    for (const int t : {5, 2, 3, 0})  // champion, knight, spearman, footman
        if (t < static_cast<int>(view.prices.size()) && affordable(view, t) &&
            (style_ == PlayStyle::careful || t != 5)) {
            troop = t;
            break;
        }
    if (troop < 0) return std::nullopt;
    engine::Vec3 toCastle = view.ownCastle - threat;
    toCastle.y = 0;
    const float length = glm::length(toCastle);
    const engine::Vec3 back = length > 1e-3f ? toCastle / length : engine::Vec3(0, 0, 0);
    engine::Vec3 at = threat + back * std::min(4.0f, length * 0.5f);
    at.z += uniform(-2, 2);
    at.y = 0;
    spending_ = false;  // a wave waits while the castle is defended
    return Action{Kind::placeTroop, troop, view.ontoOwnHalf(at), {}, {}};
}

// Now and then the whole army is sent together: onto the threat at the own castle; when it
// outnumbers what it can see of the other side, against the other castle's gate; else onto the
// enemy nearest the own castle.
std::optional<OnlineStrategy::Action> OnlineStrategy::moveOrder(const OnlineView& view,
                                                                const std::optional<engine::Vec3>& threat) {
    if (view.battleSeconds < nextMoveOrder_ || view.own.size() < 3) return std::nullopt;
    std::optional<engine::Vec3> goal = threat;
    const float push = style_ == PlayStyle::careful ? 1.0f : 1.5f;  // how far ahead it must be
    if (!goal && static_cast<float>(view.own.size()) >= push * static_cast<float>(view.enemies.size()) + 2)
        goal = view.enemyCastle - view.forward() * 10.0f;  // before the gate: the walls are struck from there
    float nearest = 1e9f;
    if (!goal)
        for (const SeenUnit& e : view.enemies)
            if (const float d = glm::distance(e.position, view.ownCastle); d < nearest) {
                nearest = d;
                goal = e.position;
            }
    if (!goal) return std::nullopt;
    nextMoveOrder_ = view.battleSeconds + (style_ == PlayStyle::careful ? 12.0f : uniform(25, 35));
    engine::Vec3 lo = view.own.front().position, hi = lo;
    for (const SeenUnit& u : view.own) {
        lo = glm::min(lo, u.position);
        hi = glm::max(hi, u.position);
    }
    return Action{Kind::moveSelected, 0, *goal, lo, hi};
}

// Gold is saved up and spent in one go, so that the troops march together.
std::optional<OnlineStrategy::Action> OnlineStrategy::wave(const OnlineView& view) {
    const bool careful = style_ == PlayStyle::careful;
    if (waveGold_ <= 0) waveGold_ = careful ? 750.0f : uniform(450, 750);
    // A full purse gains nothing by waiting.
    const bool full = view.maxGold > 0 && view.gold >= view.maxGold;
    if (!spending_ && (view.gold >= waveGold_ || full)) {
        spending_ = true;
        waveLeft_ = careful ? 3 : 5;
        waveLane_ = uniform(-14, 14);
    }
    if (!spending_) return std::nullopt;
    const int troop = pickTroop(view, careful ? carefulMix.data() : computerMix.data());
    if (troop < 0 || --waveLeft_ < 0) {
        spending_ = false;
        waveGold_ = 0;
        return std::nullopt;
    }
    return Action{Kind::placeTroop, troop, wavePoint(view), {}, {}};
}

int OnlineStrategy::pickTroop(const OnlineView& view, const float* weights) {
    std::vector<double> w(view.prices.size(), 0.0);
    const std::size_t known = std::min<std::size_t>(view.prices.size(), computerMix.size());
    for (std::size_t i = 0; i < known; ++i)
        if (affordable(view, static_cast<int>(i))) w[i] = weights[i];
    if (std::all_of(w.begin(), w.end(), [](double x) { return x <= 0; })) return -1;
    return static_cast<int>(std::discrete_distribution<std::size_t>(w.begin(), w.end())(rng_));
}

// In front of the own castle; a careful player spreads its troops wide against bombs.
engine::Vec3 OnlineStrategy::wavePoint(const OnlineView& view) {
    const engine::Vec3 ahead = view.forward();
    const engine::Vec3 side(ahead.z, 0, -ahead.x);
    const float across = style_ == PlayStyle::careful ? uniform(-16, 16) : waveLane_ + uniform(-3, 3);
    engine::Vec3 at = view.ownCastle + ahead * uniform(10, 14) + side * across;
    at.y = 0;
    return view.ontoOwnHalf(at);
}
}  // namespace game::online
