#include "TerrainMaps.h"

#include "ImageFiles.h"
#include "Noise.h"
#include "Raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
const Noise shapeNoise(1201);
const Noise ridgeNoise(1202);
const Noise hillNoise(1203);
const Noise groundNoise(1204);

const double plainLevel = 0.08;    // about 96 m of the terrain's 1200
const double riverLevel = 0.055;   // the valley floor lies below the plain
const double worldSize = 8000.0;   // page extent in metres
const double fullHeight = 1200.0;  // height of grey level 255 in metres

double smoothstep(double edge0, double edge1, double x)
{
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

/// Sharp-crested noise for mountain ridges, in [0, 1].
double ridges(double x, double y)
{
    double sum = 0.0, weight = 1.0, total = 0.0, frequency = 1.0;
    for (int i = 0; i < 6; ++i)
    {
        const double n = 1.0 - std::fabs(2.0 * ridgeNoise.value(x * frequency + 3.7 * i, y * frequency) - 1.0);
        sum += weight * n * n;
        total += weight;
        weight *= 0.5;
        frequency *= 2.0;
    }
    return sum / total;
}

/// Distance (in page units) from (u, v) to the river's course.
double riverDistance(double u, double v)
{
    static const double course[][2] = {{-0.05, 0.12}, {0.18, 0.22}, {0.36, 0.38}, {0.50, 0.52},
                                       {0.62, 0.60}, {0.80, 0.68}, {0.92, 0.86}, {1.05, 1.02}};
    // The course wanders a little so that the valley is not a chain of straight cuts.
    const double wu = u + 0.03 * (shapeNoise.value(u * 6.0, v * 6.0 + 40.0) - 0.5);
    const double wv = v + 0.03 * (shapeNoise.value(u * 6.0 + 40.0, v * 6.0) - 0.5);
    double best = 1e9;
    for (std::size_t i = 0; i + 1 < sizeof(course) / sizeof(course[0]); ++i)
    {
        const double ax = course[i][0], ay = course[i][1];
        const double dx = course[i + 1][0] - ax, dy = course[i + 1][1] - ay;
        const double t = std::clamp(((wu - ax) * dx + (wv - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        const double ex = ax + t * dx - wu, ey = ay + t * dy - wv;
        best = std::min(best, std::sqrt(ex * ex + ey * ey));
    }
    return best;
}

/// How far (u, v) lies inside the plain: 1 in its flat heart, 0 outside.
double plainWeight(double u, double v)
{
    const double du = (u - 0.28) / 0.26, dv = (v - 0.72) / 0.22;
    const double r = std::sqrt(du * du + dv * dv) + 0.35 * (shapeNoise.value(u * 5.0, v * 5.0) - 0.5);
    return 1.0 - smoothstep(0.75, 1.05, r);
}

/// How far (u, v) lies in the mountains: 0 in the lowlands, 1 deep in the range.
double mountainWeight(double u, double v)
{
    const double reach = std::max((0.36 - v) / 0.30, (u - 0.70) / 0.26) +
                         0.45 * (shapeNoise.value(u * 4.0 + 11.0, v * 4.0 + 7.0) - 0.5);
    return smoothstep(0.0, 1.0, reach);
}

/// Colour of the ground at (u, v) for the world texture.
Rgba groundColour(double u, double v)
{
    const double e = 1.0 / 1024.0;
    const double h = TerrainMaps::height(u, v);
    const double metres = h * fullHeight;
    // Slope as rise over run in metres, from central differences.
    const double run = 2.0 * e * worldSize;
    const double sx = (TerrainMaps::height(u + e, v) - TerrainMaps::height(u - e, v)) * fullHeight / run;
    const double sz = (TerrainMaps::height(u, v + e) - TerrainMaps::height(u, v - e)) * fullHeight / run;
    const double slope = std::sqrt(sx * sx + sz * sz);

    const double speckle = groundNoise.fractal(u * 300.0, v * 300.0, 3);
    const double patches = groundNoise.fractal(u * 24.0 + 50.0, v * 24.0, 4);
    Rgba colour = mix(rgb(104, 134, 62), rgb(132, 140, 72), patches);   // meadows and fields
    const double forest = smoothstep(0.48, 0.56, patches) * smoothstep(180.0, 260.0, metres) *
                          (1.0 - smoothstep(720.0, 820.0, metres));
    colour = mix(colour, rgb(52, 84, 44), forest);
    const double rock = std::max(smoothstep(0.45, 0.8, slope), smoothstep(760.0, 880.0, metres));
    colour = mix(colour, mix(rgb(118, 108, 96), rgb(146, 138, 128), speckle), rock);
    colour = mix(colour, rgb(236, 238, 244), smoothstep(930.0, 1000.0, metres) * (1.0 - smoothstep(0.9, 1.4, slope)));
    colour = mix(colour, rgb(70, 96, 118), 1.0 - smoothstep(0.0025, 0.0045, riverDistance(u, v)));

    // Light from the north-west, so that the relief reads from above.
    const double nx = -sx, ny = 1.0, nz = -sz;
    const double lx = -0.45, ly = 0.75, lz = -0.48;
    const double lit = (nx * lx + ny * ly + nz * lz) / std::sqrt(nx * nx + ny * ny + nz * nz) /
                       std::sqrt(lx * lx + ly * ly + lz * lz);
    const double flat = ly / std::sqrt(lx * lx + ly * ly + lz * lz);
    return shade(colour, (0.9 + 0.1 * speckle) * (0.45 + 0.55 * std::max(lit, 0.0) / flat));
}

std::uint8_t greyLevel(double fraction)
{
    return static_cast<std::uint8_t>(std::clamp(std::lround(fraction * 255.0), 0L, 255L));
}
}

double TerrainMaps::height(double u, double v)
{
    const double mountains = mountainWeight(u, v);
    const double hills = (1.0 - plainWeight(u, v)) * (1.0 - mountains);
    double h = plainLevel;
    h += hills * 0.16 * smoothstep(0.3, 0.8, hillNoise.fractal(u * 7.0, v * 7.0, 5));
    h += mountains * (0.10 + 0.68 * ridges(u * 5.0, v * 5.0));
    // The river cuts a flat-floored valley whose sides widen with the height around it.
    const double d = riverDistance(u, v);
    const double width = 0.012 + 0.05 * std::max(h - plainLevel, 0.0);
    const double carve = 1.0 - smoothstep(width, width + 0.02 + 0.12 * std::max(h - plainLevel, 0.0), d);
    return h + (riverLevel - h) * carve;
}

void TerrainMaps::writeDefaultTerrain(const std::string& folder)
{
    const int size = 1025;
    std::vector<std::uint8_t> grey(size * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            grey[y * size + x] = greyLevel(height(x / double(size - 1), y / double(size - 1)));
    saveGreyPng(grey, size, size, folder + "/terrain1.png");

    const int textureSize = 1024;
    Raster texture(textureSize, textureSize);
    for (int y = 0; y < textureSize; ++y)
        for (int x = 0; x < textureSize; ++x)
            texture.set(x, y, groundColour((x + 0.5) / textureSize, (y + 0.5) / textureSize));
    saveJpeg(texture, folder + "/terrain_texture1.jpg");

    // Fine ground grain laid over the world texture; it tiles seamlessly.
    const int detailSize = 256;
    Raster detail(detailSize, detailSize);
    for (int y = 0; y < detailSize; ++y)
        for (int x = 0; x < detailSize; ++x)
        {
            const double n = groundNoise.fractal(x * 16.0 / detailSize, y * 16.0 / detailSize, 4, 16);
            // Bright around white: the terrain multiplies its colours by this grain.
            const int level = static_cast<int>(std::lround(215.0 + 110.0 * (n - 0.5)));
            detail.set(x, y, rgb(level, level, level));
        }
    saveJpeg(detail, folder + "/terrain_detail.jpg");
}

void TerrainMaps::writeTestHeightmaps(const std::string& folder)
{
    const int flatSize = 1025;
    saveGreyPng(std::vector<std::uint8_t>(flatSize * flatSize, 64), flatSize, flatSize,
                folder + "/heightmap_flat.png");

    // The default terrain at a quarter of the resolution.
    const int smallSize = 257;
    std::vector<std::uint8_t> grey(smallSize * smallSize);
    for (int y = 0; y < smallSize; ++y)
        for (int x = 0; x < smallSize; ++x)
            grey[y * smallSize + x] = greyLevel(height(x / double(smallSize - 1), y / double(smallSize - 1)));
    saveGreyPng(grey, smallSize, smallSize, folder + "/heightmap_small.png");
}
