#pragma once
// Which operations of which component types remote calls may run, by name, with typed
// arguments. One small table per class, filled next to the class:
//     calls.add("ClientSpawn", &CastleMultiplayer::ClientSpawn);   // (engine::Vec3, int)
// A handler may take the call's Origin first, to see who sent it:
//     calls.add("BombRPC", &CastleMultiplayer::onBombRPC);         // (const Origin&, engine::Vec3)
// A rule added with the operation decides, before the handler runs, whether the sender may make
// the call at all; a refused call is dropped and logged once per sender, call and reason.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/scene_object.hpp"
#include "rooms/client/args.hpp"
#include "rooms/views/origin.hpp"
#include "rooms/views/wire_maths.hpp"

namespace rooms::views {
namespace detail {
template <class P>
P argument(const Args& args, std::size_t i) {
    using T = std::decay_t<P>;
    if constexpr (std::is_same_v<T, int>)
        return args.get<int32_t>(i);
    else if constexpr (std::is_same_v<T, engine::Vec3>)
        return fromWire(args.get<rooms::Vec3>(i));
    else if constexpr (std::is_same_v<T, engine::Quat>)
        return fromWire(args.get<rooms::Quat>(i));
    else if constexpr (std::is_same_v<T, std::vector<int>>) {
        const IntList& list = args.get<IntList>(i);
        return std::vector<int>(list.begin(), list.end());
    } else
        return args.get<T>(i);
}
void checkCount(std::string_view method, std::size_t wanted, const Args& args);
}  // namespace detail

// Why a sender may not make a call; none when it may.
using CallRule = std::function<std::optional<std::string>(const Origin&)>;

// Refusals, each logged once per sender, call and reason so that a misbehaving peer cannot
// flood the log.
class RefusalLog {
  public:
    void refuse(const Origin& from, std::string_view call, std::string_view reason);
    std::size_t refused() const { return refused_; }
    std::size_t logged() const { return logged_.size(); }

  private:
    std::set<std::tuple<int32_t, std::string, std::string>> logged_;
    std::size_t refused_ = 0;
};

class RemoteCalls {
  public:
    template <class T, class... P>
    void add(const std::string& method, void (T::*fn)(P...), CallRule rule = {}) {
        entries_[method].push_back(Entry{
            std::move(rule), [](engine::Component& c) { return dynamic_cast<T*>(&c) != nullptr; },
            [fn, method](engine::Component& c, const Args& args, const Origin& from) {
                call(dynamic_cast<T&>(c), fn, args, from, method);
            }});
    }

    // Runs `method` on every component of `object` that has it; false when none has. Wrong
    // arguments throw ValueError; a call its rule refuses runs nowhere and is logged.
    bool dispatch(engine::SceneObject& object, std::string_view method, const Args& args,
                  const Origin& from = {});

    RefusalLog& refusals() { return refusals_; }

  private:
    template <class T, class... P>
    static void call(T& target, void (T::*fn)(P...), const Args& args, const Origin& from,
                     const std::string& method) {
        if constexpr (takesOrigin<P...>::value) {
            callWithOrigin(target, fn, args, from, method);
        } else {
            detail::checkCount(method, sizeof...(P), args);
            callWith(target, fn, args, std::index_sequence_for<P...>{});
        }
    }
    template <class... P>
    struct takesOrigin : std::false_type {};
    template <class First, class... Rest>
    struct takesOrigin<First, Rest...> : std::is_same<std::decay_t<First>, Origin> {};
    template <class T, class O, class... P>
    static void callWithOrigin(T& target, void (T::*fn)(O, P...), const Args& args, const Origin& from,
                               const std::string& method) {
        detail::checkCount(method, sizeof...(P), args);
        callWith(target, fn, args, from, std::index_sequence_for<P...>{});
    }
    template <class T, class... P, std::size_t... I>
    static void callWith(T& target, void (T::*fn)(P...), const Args& args, std::index_sequence<I...>) {
        std::tuple<std::decay_t<P>...> values{detail::argument<P>(args, I)...};
        (target.*fn)(std::get<I>(values)...);
    }
    template <class T, class O, class... P, std::size_t... I>
    static void callWith(T& target, void (T::*fn)(O, P...), const Args& args, const Origin& from,
                         std::index_sequence<I...>) {
        std::tuple<std::decay_t<P>...> values{detail::argument<P>(args, I)...};
        (target.*fn)(from, std::get<I>(values)...);
    }

    struct Entry {
        CallRule rule;
        std::function<bool(engine::Component&)> takes;
        std::function<void(engine::Component&, const Args&, const Origin&)> run;
    };
    std::unordered_map<std::string, std::vector<Entry>> entries_;
    RefusalLog refusals_;
};
}  // namespace rooms::views
