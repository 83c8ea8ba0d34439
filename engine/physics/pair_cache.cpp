#include "engine/physics/pair_cache.hpp"

namespace engine {
PairCache::PairCache() {
    found_.reserve(64);
}

void PairCache::findPairsOf(const btBroadphaseProxy* proxy) {
    found_.clear();
    const btBroadphasePairArray& pairs = getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i)
        if (pairs[i].m_pProxy0 == proxy || pairs[i].m_pProxy1 == proxy) found_.push_back(i);
    foundFor_ = proxy;
    changesWhenFound_ = changes_;
}

// Frees the algorithms of the proxy's pairs in the order of the pairs, as Bullet's look does.
void PairCache::cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    findPairsOf(proxy);
    btBroadphasePairArray& pairs = getOverlappingPairArray();
    for (const int at : found_) cleanOverlappingPair(pairs[at], dispatcher);
}

// Bullet's look goes up the pairs and, at a pair of the proxy, removes it: the last pair takes its
// place and is looked at next. The same here from the places found: when the last pair is one of
// the proxy's, it is the next removed, from the place it was moved to.
void PairCache::removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    if (foundFor_ != proxy || changesWhenFound_ != changes_) findPairsOf(proxy);
    foundFor_ = nullptr;
    btBroadphasePairArray& pairs = getOverlappingPairArray();
    std::size_t next = 0, end = found_.size();
    while (next < end) {
        const int at = found_[next];
        const int last = pairs.size() - 1;
        removeOverlappingPair(pairs[at].m_pProxy0, pairs[at].m_pProxy1, dispatcher);
        if (at != last && found_[end - 1] == last)
            --end;  // the proxy's last pair now lies at `at`
        else
            ++next;
    }
}
}  // namespace engine
