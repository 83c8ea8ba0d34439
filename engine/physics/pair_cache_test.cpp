#include "engine/physics/pair_cache.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <memory>
#include <new>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {
// A pair's algorithm that writes down when it is freed, for comparing the order of release.
struct Marker : btCollisionAlgorithm {
    Marker(int id, std::vector<int>& freed) : id(id), freed(freed) {}
    ~Marker() override { freed.push_back(id); }
    void processCollision(const btCollisionObjectWrapper*, const btCollisionObjectWrapper*, const btDispatcherInfo&,
                          btManifoldResult*) override {}
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }
    void getAllContactManifolds(btManifoldArray&) override {}
    int id;
    std::vector<int>& freed;
};

// Markers live in storage of their own: the cache ends their lives and hands them back here.
struct Dispatcher : btCollisionDispatcher {
    explicit Dispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {}
    void freeCollisionAlgorithm(void*) override {}
};

constexpr int kProxies = 8;

// A cache with every pair of a case, each with a marker, and what is left and freed after the
// proxy's departure.
template <class Cache>
struct Filled {
    Filled(const std::vector<std::pair<int, int>>& pairs) {
        for (int i = 0; i < kProxies; ++i) {
            proxies[i].m_uniqueId = i + 1;
            proxies[i].m_collisionFilterGroup = proxies[i].m_collisionFilterMask = 1;
        }
        markers.reserve(pairs.size());
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            btBroadphasePair* pair = cache.addOverlappingPair(&proxies[pairs[i].first], &proxies[pairs[i].second]);
            auto& storage = markers.emplace_back(std::make_unique<Storage>());
            pair->m_algorithm = new (storage->bytes) Marker(static_cast<int>(i), freed);
        }
    }
    std::vector<std::pair<int, int>> left() const {
        std::vector<std::pair<int, int>> out;
        const btBroadphasePairArray& pairs = cache.getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); ++i)
            out.emplace_back(pairs[i].m_pProxy0->m_uniqueId, pairs[i].m_pProxy1->m_uniqueId);
        return out;
    }
    struct Storage {
        alignas(Marker) unsigned char bytes[sizeof(Marker)];
    };
    std::array<btBroadphaseProxy, kProxies> proxies{};
    Cache cache;
    std::vector<std::unique_ptr<Storage>> markers;
    std::vector<int> freed;
};

struct Departure {
    const char* name;
    std::vector<std::pair<int, int>> pairs;  // proxy indices, in the order added
    int leaving;
    bool cleanedFirst;  // as Bullet removes a collision object; a tree's removal alone otherwise
    friend void PrintTo(const Departure& d, std::ostream* out) { *out << d.name; }
};

// The proxy's pairs anywhere in the list: none, first, last, the last few in a row (each moved
// into a freed place in turn), every pair, and mixed.
const Departure kDepartures[] = {
    {"no pair of its own", {{0, 1}, {1, 2}, {2, 3}}, 5, true},
    {"only the first", {{0, 1}, {1, 2}, {2, 3}}, 0, true},
    {"only the last", {{1, 2}, {2, 3}, {0, 3}}, 0, true},
    {"the last ones in a row", {{0, 1}, {1, 2}, {2, 3}, {0, 4}, {0, 5}, {0, 6}}, 0, true},
    {"every pair", {{0, 1}, {0, 2}, {0, 3}, {0, 4}}, 0, true},
    {"scattered, the last among them", {{0, 1}, {2, 3}, {0, 4}, {3, 5}, {4, 6}, {0, 7}, {1, 3}, {0, 6}}, 0, true},
    {"scattered, as second in its pairs", {{1, 5}, {2, 3}, {3, 5}, {4, 6}, {5, 7}, {1, 3}}, 5, true},
    {"scattered, not cleaned first", {{0, 1}, {2, 3}, {0, 4}, {3, 5}, {4, 6}, {0, 7}, {1, 3}, {0, 6}}, 0, false},
};

class PairCacheDeparture : public ::testing::TestWithParam<Departure> {};

TEST_P(PairCacheDeparture, LeavesThePairsAndFreesTheirAlgorithmsAsBulletDoes) {
    const Departure& d = GetParam();
    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher(&config);
    Filled<btHashedOverlappingPairCache> plain(d.pairs);
    Filled<PairCache> ours(d.pairs);
    if (d.cleanedFirst) {
        plain.cache.cleanProxyFromPairs(&plain.proxies[d.leaving], &dispatcher);
        ours.cache.cleanProxyFromPairs(&ours.proxies[d.leaving], &dispatcher);
        EXPECT_EQ(ours.freed, plain.freed) << "freed by the first look";
    }
    plain.cache.removeOverlappingPairsContainingProxy(&plain.proxies[d.leaving], &dispatcher);
    ours.cache.removeOverlappingPairsContainingProxy(&ours.proxies[d.leaving], &dispatcher);
    EXPECT_EQ(ours.left(), plain.left());
    EXPECT_EQ(ours.freed, plain.freed);
    for (int a = 0; a < kProxies; ++a)  // the hash still finds exactly the pairs left
        for (int b = 0; b < kProxies; ++b)
            EXPECT_EQ(ours.cache.findPair(&ours.proxies[a], &ours.proxies[b]) != nullptr,
                      plain.cache.findPair(&plain.proxies[a], &plain.proxies[b]) != nullptr)
                << a << " and " << b;
}

INSTANTIATE_TEST_SUITE_P(Cases, PairCacheDeparture, ::testing::ValuesIn(kDepartures),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// Pairs added and removed between the first look and the removal: the places found then are
// stale, and the removal must look again.
TEST(PairCacheDepartureAfterChanges, PairsChangedInBetweenAreStillRemovedAsBulletDoes) {
    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher(&config);
    const std::vector<std::pair<int, int>> pairs = {{0, 1}, {2, 3}, {0, 4}, {3, 5}, {0, 6}};
    Filled<btHashedOverlappingPairCache> plain(pairs);
    Filled<PairCache> ours(pairs);
    plain.cache.cleanProxyFromPairs(&plain.proxies[0], &dispatcher);
    ours.cache.cleanProxyFromPairs(&ours.proxies[0], &dispatcher);
    const auto change = [&](btHashedOverlappingPairCache& cache, auto& proxies) {
        cache.removeOverlappingPair(&proxies[2], &proxies[3], &dispatcher);
        cache.addOverlappingPair(&proxies[0], &proxies[7]);
    };
    change(plain.cache, plain.proxies);
    change(ours.cache, ours.proxies);
    plain.cache.removeOverlappingPairsContainingProxy(&plain.proxies[0], &dispatcher);
    ours.cache.removeOverlappingPairsContainingProxy(&ours.proxies[0], &dispatcher);
    EXPECT_EQ(ours.left(), plain.left());
    EXPECT_EQ(ours.freed, plain.freed);
    EXPECT_EQ(ours.left(), (std::vector<std::pair<int, int>>{{4, 6}}));
}
}  // namespace
}  // namespace engine
