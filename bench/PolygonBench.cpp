/*
 * Times two geometry routines, triangulation and inset, on seeded star-shaped polygons of 4, 16,
 * 64 and 256 corners. Each benchmark builds its polygon once, outside the timed loop, and stops
 * with an error if the routine reports failure.
 */
#include "roadnet/geometry/PolygonInset.h"
#include "roadnet/geometry/Triangulation.h"

#include <benchmark/benchmark.h>

#include <OgreMath.h>
#include <OgreVector.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{
/// A seeded star-shaped polygon of n points around the origin, radii
/// between 60 and 100: concave at about half of its corners.
std::vector<Ogre::Vector3> starPolygon(size_t n)
{
    // Seeding with n gives the same polygon for a given size on every run.
    std::mt19937 engine{static_cast<std::mt19937::result_type>(n)};
    // The top 24 bits of the engine's output divided by 2^24 give a value in [0, 1).
    const auto unit = [&engine] { return Ogre::Real(engine() >> 8) / Ogre::Real(1u << 24); };
    std::vector<Ogre::Vector3> polygon;
    for (size_t k = 0; k < n; ++k)
    {
        // Each angle lies between 0.1 and 0.9 of its own sector of TWO_PI / n, so the corners keep
        // their order around the origin and never cross into a neighbour's sector.
        const Ogre::Real angle = (k + 0.1f + 0.8f * unit()) * Ogre::Math::TWO_PI / n;
        const Ogre::Real radius = 60 + 40 * unit();
        polygon.emplace_back(radius * std::cos(angle), 0, radius * std::sin(angle));
    }
    return polygon;
}

void triangulate(benchmark::State& state)
{
    const std::vector<Ogre::Vector3> polygon = starPolygon(size_t(state.range(0)));
    std::vector<Ogre::uint16> indices;
    for (auto _ : state)
    {
        indices.clear();
        if (!triangulatePolygon(polygon, indices))
            state.SkipWithError("triangulation failed");
    }
}

void inset(benchmark::State& state)
{
    const std::vector<Ogre::Vector3> polygon = starPolygon(size_t(state.range(0)));
    std::vector<Ogre::Vector3> work;
    for (auto _ : state)
    {
        // insetPolygon takes the vector by reference, so it is refilled from the untouched polygon
        // before every pass.
        work = polygon;
        if (!insetPolygon(Ogre::Real(0.5), work))
            state.SkipWithError("inset collapsed");
    }
}
} // namespace

BENCHMARK(triangulate)->Arg(4)->Arg(16)->Arg(64)->Arg(256);
BENCHMARK(inset)->Arg(4)->Arg(16)->Arg(64)->Arg(256);

BENCHMARK_MAIN();
