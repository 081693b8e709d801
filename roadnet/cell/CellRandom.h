#pragma once

#include <OgrePrerequisites.h>

#include <cstdint>

/// The random generator of one generation step of a cell: the minimal
/// standard linear congruential generator (multiplier 48271, modulus
/// 2^31 - 1) read as uniform reals. Written out by hand so that its numbers
/// are fixed for every seed, 0 and negative ones included.
///
/// Pass it by reference: every consumer draws from the one state, so the
/// order of the draws fixes the result.
class CellRandom
{
public:
    static constexpr std::int32_t MULTIPLIER = 48271;
    static constexpr std::int32_t MODULUS = 2147483647;

    /// Seeded with seed (see setSeed).
    explicit CellRandom(int seed);

    /// state = seed % 2147483647, the quotient truncated towards zero, so the
    /// state has the sign of the seed; 0 and every multiple of the modulus
    /// give state 0.
    void setSeed(int seed);

    /// Advances the state to 48271 state modulo 2147483647, taken in the range
    /// 1 to 2147483647, and returns u = (state - 1) / 2147483646, computed in
    /// double precision and rounded to the nearest Real. u lies in [0, 1]: it
    /// is exactly 1.0 for the state 2147483647 (the only state after a seed of
    /// 0), and the rounding makes it 1.0 as well for the few states just below
    /// it. A consumer turning u into an index must clamp it to the last one.
    Ogre::Real draw();

    /// The current state.
    std::int32_t getState() const { return state; }

private:
    std::int32_t state;
};
