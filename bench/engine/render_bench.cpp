// The render model's per-frame work: gathering the scene's renderers into instance arrays, and
// keeping the draw groups right as renderers switch on and off.
#include <benchmark/benchmark.h>

#include "bench/engine/allocation_count.hpp"

#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/render_types.hpp"
#include "engine/testing/temp_assets.hpp"
#include "engine/testing/test_world.hpp"

namespace {
using engine::MeshRenderer;
using engine::RenderSystem;
using engine::SceneObject;
using engine::testing::TestWorld;

// N renderers of five kinds (mesh and material pairs), spread over a field.
struct Field {
    engine::testing::TempAssets assets;
    TestWorld world{engine::registerRenderTypes, {.assetsDir = assets.dir()}};
    RenderSystem& render = engine::installRender(world.engine());
    std::vector<SceneObject*> objects;

    explicit Field(int n) {
        const char* meshes[] = {"box", "cylinder", "cone", "sphere", "capsule"};
        const char* materials[] = {"default", "sandstone", "knight", "enemy", "flag"};
        for (const char* m : materials)
            assets.write(std::string("materials/") + m + ".json", R"({"color": "#c8a060"})");
        for (int i = 0; i < n; ++i) {
            SceneObject& o = world.objects().create("unit");
            o.setPosition({static_cast<float>(i % 40), 0, static_cast<float>(i / 40)});
            auto& r = o.add<MeshRenderer>();
            r.setMesh({meshes[i % 5]});
            r.setMaterial({materials[i % 5]});
            if (i % 7 == 0) r.setColor({1, 0, 0, 1});
            objects.push_back(&o);
        }
        render.gather();  // the groups take their sizes once
    }
};

std::size_t instanceCount(const std::vector<engine::DrawGroup>& groups) {
    std::size_t n = 0;
    for (const auto& g : groups) n += g.instances.size();
    return n;
}

// A frame where nothing moved: world matrices are cached.
void GatherStill(benchmark::State& state) {
    Field field(static_cast<int>(state.range(0)));
    std::size_t instances = 0;
    const std::size_t before = bench::allocations.load();
    for (auto _ : state) {
        instances = instanceCount(field.render.gather());
        benchmark::DoNotOptimize(instances);
    }
    state.counters["instances"] = static_cast<double>(instances);
    state.counters["allocs/frame"] =
        static_cast<double>(bench::allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(GatherStill)->Arg(1000);

// A frame where every object moved: each world matrix is made again.
void GatherMoving(benchmark::State& state) {
    Field field(static_cast<int>(state.range(0)));
    float t = 0;
    const std::size_t before = bench::allocations.load();
    for (auto _ : state) {
        t += 0.01f;
        for (SceneObject* o : field.objects) o->translate({t * 0.001f, 0, 0});
        benchmark::DoNotOptimize(field.render.gather().data());
    }
    state.counters["allocs/frame"] =
        static_cast<double>(bench::allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(GatherMoving)->Arg(1000);

// A tenth of the renderers switched off and on again (units dying and spawning, panels).
void SwitchTenth(benchmark::State& state) {
    Field field(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        for (std::size_t i = 0; i < field.objects.size(); i += 10) field.objects[i]->setActive(false);
        for (std::size_t i = 0; i < field.objects.size(); i += 10) field.objects[i]->setActive(true);
    }
    state.counters["switches"] = static_cast<double>(field.objects.size() / 10 * 2);
}
BENCHMARK(SwitchTenth)->Arg(1000);
}  // namespace

BENCHMARK_MAIN();
