// World benchmarks: a sphere query among many entities, a path across the sample level, and the
// sample level's navigation-mesh build, cold and from its cache.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "Engine/Engine.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/records/RecordDatabase.h"
#include "Engine/world/World.h"
#include "Engine/world/nav/Path.h"

using namespace GAME;

namespace {

// A private copy of the sample level, so benchmarks never write beside the source data.
std::filesystem::path SampleCopy() {
    // Clearing the whole folder first means each call starts from a fresh copy, so files left by
    // an earlier run never reach the level load.
    const auto root = std::filesystem::temp_directory_path() / "game_bench_world";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "Levels");
    std::filesystem::copy(std::filesystem::path(GAME_SOURCE_DIR) / "data/Levels/Sample",
                          root / "Levels/Sample", std::filesystem::copy_options::recursive);
    // The copied cache is deleted so the first level load after a copy has no cache to read and
    // must build the navigation meshes.
    std::filesystem::remove(root / "Levels/Sample/Sample.navcache");
    return root;
}

void Quiet() {
    // A sink that drops every message keeps log output out of the timed loops.
    gEngine->SetLogSink([](int, const char*, const std::string&) {});
}

void BM_SphereQueryAmong10000(benchmark::State& state) {
    Machine machine;
    MachineScope scope(machine);
    Quiet();
    Region* region =
        World::Get().AddRegion(std::make_unique<Region>("R", Vec3(), Vec3(500, 50, 500)));
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    // Deterministic scatter over the region (braced places draw left to right).
    std::uint32_t seed = 12345;
    auto next = [&] {
        // Linear congruential step; the lambda then keeps the top 24 bits and scales them into [0,
        // 1), so scaled by 500 every entity lands inside the region's 500 by 500 floor.
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < 10000; ++i)
        World::Get().AddEntity(
            objects.CreateObject<Entity>(),
            WorldCoords(region, Coords::FromOrigin(Vec3{next() * 500, 0.0f, next() * 500})), false);
    std::vector<Entity*> found;
    found.reserve(1024);
    float x = 0;
    for (auto _ : state) {
        found.clear();
        // The query centre walks along x in steps of 7.3 and wraps to 20 once it reaches 480, so
        // the largest centre is under 487.3 and the radius-10 sphere stays inside the 500-wide
        // region.
        x = x >= 480 ? 20 : x + 7.3f;
        World::Get().GetEntitiesInSphere(found, region, Sphere{Vec3(x, 0, 250), 10});
        benchmark::DoNotOptimize(found.data());
    }
    // Only the last iteration's count is reported.
    state.counters["found"] = static_cast<double>(found.size());
}
BENCHMARK(BM_SphereQueryAmong10000);

void BM_FindPathAcrossSampleLevel(benchmark::State& state) {
    const auto root = SampleCopy();
    Machine machine;
    MachineScope scope(machine);
    Quiet();
    Singleton<RecordDatabase>::Get().SetDataRoot(root);
    if (!World::Get().LoadLevel("Levels/Sample/Sample.level")) {
        state.SkipWithError("sample level not loaded");
        return;
    }
    Region* meadow = World::Get().GetRegion("Meadow");
    // From the south-west corner, round the wall and the pond, up the slope.
    WorldVec3 from(meadow, Vec3(2, 5, 2)), to(meadow, Vec3(62, 10, 60));
    from.PutOnFloor();
    to.PutOnFloor();
    // A search that returns no path records -1, so a broken level shows in the counter instead of
    // a length.
    float length = 0;
    for (auto _ : state) {
        auto path = World::Get().FindPath(0, from, to, PathGenerationParams(), 30);
        length = path ? path->GetLength() : -1;
        benchmark::DoNotOptimize(length);
    }
    state.counters["length"] = length;
}
BENCHMARK(BM_FindPathAcrossSampleLevel);

void BM_NavMeshBuild(benchmark::State& state) {
    // Registered twice below: 0 times a build with no cache, 1 times a load that reads the cache.
    const bool cached = state.range(0) != 0;
    const auto root = SampleCopy();
    Machine machine;
    MachineScope scope(machine);
    Quiet();
    Singleton<RecordDatabase>::Get().SetDataRoot(root);
    const auto cache = root / "Levels/Sample/Sample.navcache";
    // This untimed load before the loop leaves a cache that every timed load in the cached run
    // then reads.
    if (cached)
        World::Get().LoadLevel("Levels/Sample/Sample.level");
    for (auto _ : state) {
        if (!cached) {
            // Deleting the cache is kept out of the timing so the cold run measures only the load
            // and build.
            state.PauseTiming();
            std::filesystem::remove(cache);
            state.ResumeTiming();
        }
        World::Get().LoadLevel("Levels/Sample/Sample.level");
        // Fails the run if a load did not use, or skip, the cache as its mode requires.
        if (World::Get().WereNavMeshesCached() != cached)
            state.SkipWithError("the cache was not used as expected");
    }
}
BENCHMARK(BM_NavMeshBuild)->Arg(0)->Arg(1)->ArgNames({"cached"})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
