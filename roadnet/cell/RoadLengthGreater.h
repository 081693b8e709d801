#pragma once

#include <utility>

class PrimaryRoadInterface;

/// A seed of a cell's road growth: a boundary index i (the boundary road from
/// cycle node i to cycle node i + 1) and that road.
using BoundarySeed = std::pair<unsigned, PrimaryRoadInterface*>;

/// The order of the growth seeds: the road of the greater plotted length
/// first, compared in single precision; equal lengths by boundary index,
/// lower first; roads whose length is not a number last (among themselves by
/// index). A strict weak order for any lengths, so sorting never reads out of
/// range.
struct RoadLengthGreater
{
    bool operator()(const BoundarySeed& a, const BoundarySeed& b) const;
};
