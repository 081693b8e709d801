#include "world/terrain/HeightGrid.h"

#include <OgreException.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

using Ogre::Ray;
using Ogre::Real;
using Ogre::Vector3;

/// 3 x 3 heights over a page 20 wide (x) and 10 deep (z): cells 10 x 5.
HeightGrid smallGrid()
{
    return HeightGrid(3, 3,
                      {0, 10, 20,   // row 0, z = 0
                       30, 40, 80,  // row 1, z = 5
                       60, 70, 90}, // row 2, z = 10
                      20, 10);
}

struct HeightCase
{
    Real x, z, expected;
};

TEST(HeightGridTest, HeightsAtGridPointsAndBetweenThem)
{
    const HeightGrid grid = smallGrid();
    const HeightCase cases[] = {
        {0, 0, 0},       {10, 0, 10},    {20, 0, 20},     {0, 5, 30},   {10, 5, 40},
        {20, 10, 90},    {5, 0, 5},      {0, 2.5f, 15},   // along the edges: linear
        {5, 2.5f, 20},   // cell centre: mean of 0, 10, 30, 40
        {15, 7.5f, 70},  // mean of 40, 80, 70, 90
        {12.5f, 6.25f, 40 + 0.25f * 40 + 0.25f * 30 + 0.0625f * (40 - 80 - 70 + 90)}, // bilinear twist
    };
    for (const HeightCase& c : cases) {
        Real y = -1;
        ASSERT_TRUE(grid.getHeight(c.x, c.z, y)) << c.x << ", " << c.z;
        EXPECT_NEAR(y, c.expected, 1e-4) << c.x << ", " << c.z;
    }
    EXPECT_EQ(grid.getMinHeight(), 0);
    EXPECT_EQ(grid.getMaxHeight(), 90);
}

TEST(HeightGridTest, NoHeightOffThePage)
{
    const HeightGrid grid = smallGrid();
    const Real nan = std::numeric_limits<Real>::quiet_NaN();
    const std::pair<Real, Real> outside[] = {{-0.01f, 5}, {20.01f, 5}, {10, -0.01f}, {10, 10.01f}, {nan, 5}, {5, nan}};
    for (const auto& [x, z] : outside) {
        Real y = 123;
        EXPECT_FALSE(grid.getHeight(x, z, y)) << x << ", " << z;
        EXPECT_EQ(y, 123);
    }
}

TEST(HeightGridTest, RejectsGridsWithoutCellsOrExtent)
{
    EXPECT_THROW(HeightGrid(1, 3, {0, 0, 0}, 10, 10), Ogre::Exception);
    EXPECT_THROW(HeightGrid(2, 2, {0, 0, 0}, 10, 10), Ogre::Exception);
    EXPECT_THROW(HeightGrid(2, 2, {0, 0, 0, 0}, 0, 10), Ogre::Exception);
    EXPECT_THROW(HeightGrid(2, 2, {0, 0, 0, 0}, 10, -1), Ogre::Exception);
}

TEST(HeightGridTest, VerticalRaysMeetTheSurfaceAheadOfThem)
{
    const HeightGrid grid = smallGrid();
    Real distance = 0;
    Vector3 point;
    // Straight down from above: the bilinear height, distance in direction units.
    ASSERT_TRUE(grid.intersect(Ray({5, 5000, 2.5f}, {0, -1, 0}), distance, point));
    EXPECT_NEAR(point.y, 20, 1e-4);
    EXPECT_EQ(point.x, 5);
    EXPECT_EQ(point.z, 2.5f);
    EXPECT_NEAR(distance, 4980, 1e-2);
    ASSERT_TRUE(grid.intersect(Ray({5, 5000, 2.5f}, {0, -2, 0}), distance, point));
    EXPECT_NEAR(distance, 2490, 1e-2);
    // Straight up from below the surface.
    ASSERT_TRUE(grid.intersect(Ray({5, -100, 2.5f}, {0, 1, 0}), distance, point));
    EXPECT_NEAR(point.y, 20, 1e-4);
    EXPECT_NEAR(distance, 120, 1e-3);
    // Surface behind the ray, off the page, or no direction at all.
    EXPECT_FALSE(grid.intersect(Ray({5, -100, 2.5f}, {0, -1, 0}), distance, point));
    EXPECT_FALSE(grid.intersect(Ray({5, 5000, 2.5f}, {0, 1, 0}), distance, point));
    EXPECT_FALSE(grid.intersect(Ray({-1, 5000, 2.5f}, {0, -1, 0}), distance, point));
    EXPECT_FALSE(grid.intersect(Ray({5, 5000, 2.5f}, {0, 0, 0}), distance, point));
}

TEST(HeightGridTest, NearlyVerticalRayMeetsTheSurfaceOfTheVerticalAnswer)
{
    const HeightGrid grid = smallGrid();
    Real distance = 0;
    Vector3 vertical;
    Vector3 tilted;
    ASSERT_TRUE(grid.intersect(Ray({12.5f, 500, 6.25f}, {0, -1, 0}), distance, vertical));
    ASSERT_TRUE(grid.intersect(Ray({12.5f, 500, 6.25f}, {1e-6f, -1, 1e-6f}), distance, tilted));
    EXPECT_NEAR(tilted.y, vertical.y, 0.01);
    Real surface = 0;
    ASSERT_TRUE(grid.getHeight(tilted.x, tilted.z, surface));
    EXPECT_NEAR(tilted.y, surface, 1e-4);
}

TEST(HeightGridTest, ObliqueRayOnAPlaneMeetsItWhereExpected)
{
    // Heights rise by 1 per unit of x: the surface is the plane y = x.
    std::vector<float> heights;
    for (int row = 0; row < 17; ++row)
        for (int column = 0; column < 17; ++column)
            heights.push_back(float(column) * 4);
    const HeightGrid grid(17, 17, heights, 64, 64);
    Real distance = 0;
    Vector3 point;
    // From (0, 40, 10) along (1, -1, 0): meets y = x at x = 20.
    ASSERT_TRUE(grid.intersect(Ray({0, 40, 10}, {1, -1, 0}), distance, point));
    EXPECT_NEAR(point.x, 20, 1e-3);
    EXPECT_NEAR(point.y, 20, 1e-3);
    EXPECT_NEAR(point.z, 10, 1e-3);
    EXPECT_NEAR(distance, 20, 1e-3);
    // A horizontal ray at y = 30 running in from beyond the page meets the slope at x = 30.
    ASSERT_TRUE(grid.intersect(Ray({100, 30, 50}, {-2, 0, 0}), distance, point));
    EXPECT_NEAR(point.x, 30, 1e-3);
    EXPECT_NEAR(distance, 35, 1e-3);
}

TEST(HeightGridTest, RaysThatMissTheTerrain)
{
    const HeightGrid grid = smallGrid();
    Real distance = 0;
    Vector3 point;
    const Ray misses[] = {
        Ray({-10, 50, 5}, {0, -1, 1}),    // passes beside the page
        Ray({30, 50, 5}, {1, -1, 0}),     // starts beyond the page, heads away
        Ray({10, 100, 5}, {1, 0, 0}),     // parallel, above every height
        Ray({-5, -1, 5}, {1, 0, 0}),      // parallel, below every height
        Ray({10, 50, 5}, {1, 5, 0.2f}),   // rises away from the terrain
    };
    for (const Ray& ray : misses)
        EXPECT_FALSE(grid.intersect(ray, distance, point)) << ray.getOrigin() << " " << ray.getDirection();
}

TEST(HeightGridTest, RayFromBelowMeetsTheUndersideWhereItCrosses)
{
    const HeightGrid grid = smallGrid();
    Real distance = 0;
    Vector3 point;
    ASSERT_TRUE(grid.intersect(Ray({1, -10, 1}, {1, 20, 0.5f}), distance, point));
    Real surface = 0;
    ASSERT_TRUE(grid.getHeight(point.x, point.z, surface));
    EXPECT_NEAR(point.y, surface, 1e-3);
    EXPECT_GT(distance, 0);
}

TEST(HeightGridTest, FlatTerrainIsMetByGrazingRays)
{
    const HeightGrid grid(5, 5, std::vector<float>(25, 7.0f), 40, 40);
    Real distance = 0;
    Vector3 point;
    ASSERT_TRUE(grid.intersect(Ray({0, 17, 20}, {1, -1, 0}), distance, point));
    EXPECT_NEAR(point.x, 10, 1e-3);
    EXPECT_NEAR(point.y, 7, 1e-3);
    // A ray lying in the plane meets it where it enters the page.
    ASSERT_TRUE(grid.intersect(Ray({-10, 7, 20}, {1, 0, 0}), distance, point));
    EXPECT_NEAR(point.x, 0, 1e-3);
}

/// First crossing of the surface found by small steps along the ray and bisection.
bool marchToSurface(const HeightGrid& grid, const Ray& ray, Real length, Vector3& hit)
{
    const auto gap = [&](double t, double& value) {
        const Vector3 p = ray.getPoint(Real(t));
        Real h = 0;
        if (!grid.getHeight(p.x, p.z, h))
            return false;
        value = double(p.y) - h;
        return true;
    };
    const int steps = 20000;
    double previousT = -1;
    double previousGap = 0;
    for (int i = 0; i <= steps; ++i) {
        const double t = length * i / steps;
        double g = 0;
        if (!gap(t, g))
            continue;
        if (previousT >= 0 && (g <= 0) != (previousGap <= 0)) {
            double low = previousT;
            double high = t;
            for (int k = 0; k < 60; ++k) {
                const double mid = 0.5 * (low + high);
                double gm = 0;
                gap(mid, gm);
                ((gm <= 0) == (previousGap <= 0) ? low : high) = mid;
            }
            hit = ray.getPoint(Real(high));
            return true;
        }
        previousT = t;
        previousGap = g;
    }
    return false;
}

TEST(HeightGridTest, ObliqueRaysFindTheSameFirstCrossingAsAFineMarch)
{
    // A rough 41 x 21 grid: several blocks of cells, sides of different lengths.
    std::mt19937 random(7);
    const auto uniform = [&](double low, double high) {
        return low + (high - low) * double(random()) / double(std::mt19937::max());
    };
    std::vector<float> heights;
    for (int i = 0; i < 41 * 21; ++i)
        heights.push_back(float(uniform(0, 100)));
    const HeightGrid grid(41, 21, heights, 400, 100);
    for (int i = 0; i < 300; ++i) {
        const Vector3 origin(Real(uniform(0, 400)), Real(uniform(110, 300)), Real(uniform(0, 100)));
        const Vector3 target(Real(uniform(0, 400)), Real(uniform(-20, 0)), Real(uniform(0, 100)));
        const Ray ray(origin, target - origin);
        Vector3 expected;
        ASSERT_TRUE(marchToSurface(grid, ray, 1, expected));
        Real distance = 0;
        Vector3 point;
        ASSERT_TRUE(grid.intersect(ray, distance, point)) << i;
        EXPECT_NEAR(point.distance(expected), 0, 0.05) << i;
        EXPECT_NEAR(ray.getPoint(distance).distance(point), 0, 1e-2) << i;
    }
}

} // namespace
