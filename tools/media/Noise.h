#pragma once

#include <cstdint>

/// Smooth value noise over the plane from an integer hash: the same numbers
/// on every machine for the same seed (no library random generator).
class Noise
{
public:
    explicit Noise(std::uint32_t seed) : seed(seed) {}

    /// A value in [0, 1) for the lattice point (ix, iy).
    double lattice(std::int32_t ix, std::int32_t iy) const;
    /// Value noise in [0, 1), one lattice cell per unit; with a period above 0
    /// the lattice repeats every period cells, so a picture of that many cells tiles.
    double value(double x, double y, std::int32_t period = 0) const;
    /// Sum of octaves, each twice the frequency and half the weight of the
    /// last, scaled back into [0, 1); a period repeats as in value.
    double fractal(double x, double y, int octaves, std::int32_t period = 0) const;

private:
    std::uint32_t seed;
};
