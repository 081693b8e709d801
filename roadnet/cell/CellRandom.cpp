#include "roadnet/cell/CellRandom.h"

namespace
{
// The modulus split as MULTIPLIER * QUOTIENT + REMAINDER, so that the product
// is formed without overflow (Schrage's method).
constexpr std::int32_t QUOTIENT = CellRandom::MODULUS / CellRandom::MULTIPLIER;
constexpr std::int32_t REMAINDER = CellRandom::MODULUS % CellRandom::MULTIPLIER;
static_assert(QUOTIENT == 44488 && REMAINDER == 3399, "the minimal standard constants");
} // namespace

CellRandom::CellRandom(int seed)
{
    setSeed(seed);
}

void CellRandom::setSeed(int seed)
{
    state = seed % MODULUS;
}

Ogre::Real CellRandom::draw()
{
    state = MULTIPLIER * (state % QUOTIENT) - REMAINDER * (state / QUOTIENT);
    while (state < 1)
        state += MODULUS;
    return Ogre::Real(double(state - 1) / double(MODULUS - 1));
}
