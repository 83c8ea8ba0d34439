#pragma once
// Which operations of which component types remote calls may run, by name, with typed
// arguments. One small table per class, filled next to the class:
//     calls.add("ClientSpawn", &CastleMultiplayer::ClientSpawn);   // (engine::Vec3, int)
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/scene_object.hpp"
#include "rooms/client/args.hpp"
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

class RemoteCalls {
  public:
    template <class T, class... P>
    void add(const std::string& method, void (T::*fn)(P...)) {
        entries_[method].push_back([fn, method](engine::Component& c, const Args& args) {
            T* target = dynamic_cast<T*>(&c);
            if (!target) return false;
            detail::checkCount(method, sizeof...(P), args);
            call(*target, fn, args, std::index_sequence_for<P...>{});
            return true;
        });
    }

    // Runs `method` on every component of `object` that has it; false when none has. Wrong
    // arguments throw ValueError.
    bool dispatch(engine::SceneObject& object, std::string_view method, const Args& args) const;

  private:
    template <class T, class... P, std::size_t... I>
    static void call(T& target, void (T::*fn)(P...), const Args& args, std::index_sequence<I...>) {
        std::tuple<std::decay_t<P>...> values{detail::argument<P>(args, I)...};
        (target.*fn)(std::get<I>(values)...);
    }

    using Entry = std::function<bool(engine::Component&, const Args&)>;
    std::unordered_map<std::string, std::vector<Entry>> entries_;
};
}  // namespace rooms::views
