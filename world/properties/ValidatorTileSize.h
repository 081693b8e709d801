#pragma once

#include "world/properties/Validator.h"

#include <cstdint>

/// Accepts the terrain tile sizes the terrain scene manager builds in good
/// time: 2^n+1 from `minimum` to 129 vertices along a side. Smaller tiles
/// pass the scene manager's own check (down to 2) but multiply the tiles:
/// a 1025 x 1025 heightmap in tiles of 9 makes 16384 scene objects and takes
/// seconds to build, in tiles of 5 tens of seconds. A text without a number
/// reads as 0 and is refused.
class ValidatorTileSize : public Validator
{
public:
    /// The smallest tile size accepted; a power of two plus one.
    static constexpr std::uint32_t minimum = 17;
    /// The largest tile the scene manager builds (16-bit indices).
    static constexpr std::uint32_t maximum = 129;

    /// The message lists the accepted sizes.
    ValidatorTileSize();

    bool validate(const std::string& text) override;
    /// The accepted size nearest to the refused number; of two as near, the
    /// larger (fewer tiles).
    bool nearestAccepted(const std::string& text, std::string& nearest) override;
};
