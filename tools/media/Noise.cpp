/*
 * Hashes each integer lattice point with the seed into a value in [0, 1), blends the four corners
 * of a cell with a quintic fade curve, and sums octaves of that blend. value wraps the lattice
 * indices when a period is given, and fractal doubles the period with each octave so every octave
 * repeats over the same span.
 */
#include "Noise.h"

#include <cmath>

namespace
{
std::uint32_t mixBits(std::uint32_t v)
{
    v ^= v >> 16;
    v *= 0x7feb352dU;
    v ^= v >> 15;
    v *= 0x846ca68bU;
    v ^= v >> 16;
    return v;
}

double fade(double t)
{
    // 6t^5 - 15t^4 + 10t^3 is 0 at t = 0 and 1 at t = 1, with zero first and second slope at both
    // ends, so neighbouring cells join without creases; t = 0.5 gives 0.125 * 4 = 0.5.
    return t * t * t * (t * (t * 6.0 - 15.0) + 10.0);
}
}

double Noise::lattice(std::int32_t ix, std::int32_t iy) const
{
    const std::uint32_t h = mixBits(static_cast<std::uint32_t>(ix) * 0x9e3779b1U ^
                                    mixBits(static_cast<std::uint32_t>(iy) + seed * 0x85ebca6bU));
    // Keeps the top 24 bits and divides by 2^24, so the result is at most 1 - 2^-24 and never
    // reaches 1.
    return (h >> 8) / 16777216.0;
}

double Noise::value(double x, double y, std::int32_t period) const
{
    const double fx = std::floor(x), fy = std::floor(y);
    const auto ix = static_cast<std::int32_t>(fx), iy = static_cast<std::int32_t>(fy);
    // The double modulo wraps negative indices as well: with period 4, -1 % 4 is -1, and (-1 + 4)
    // % 4 gives 3.
    auto wrap = [period](std::int32_t i) { return period > 0 ? ((i % period) + period) % period : i; };
    const std::int32_t x0 = wrap(ix), x1 = wrap(ix + 1), y0 = wrap(iy), y1 = wrap(iy + 1);
    const double tx = fade(x - fx), ty = fade(y - fy);
    const double top = lattice(x0, y0) + (lattice(x1, y0) - lattice(x0, y0)) * tx;
    const double bottom = lattice(x0, y1) + (lattice(x1, y1) - lattice(x0, y1)) * tx;
    return top + (bottom - top) * ty;
}

double Noise::fractal(double x, double y, int octaves, std::int32_t period) const
{
    double sum = 0.0, weight = 1.0, total = 0.0, frequency = 1.0;
    for (int i = 0; i < octaves; ++i)
    {
        // Each octave is shifted so that lattice points of the octaves do not coincide.
        sum += weight * value(x * frequency + 17.31 * i, y * frequency - 9.77 * i, period);
        total += weight;
        weight *= 0.5;
        frequency *= 2.0;
        // Doubling the period along with the frequency keeps each octave repeating over the same
        // span of x; a period of 0 stays 0.
        period *= 2;
    }
    return sum / total;
}
