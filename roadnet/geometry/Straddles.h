#pragma once

/// Whether two turns (cross products of a line's direction with the way to
/// two points) have opposite signs, neither of them zero: the two points
/// lie strictly on either side of the line.
template <typename Turn>
bool straddles(Turn first, Turn second)
{
    return (first > 0 && second < 0) || (first < 0 && second > 0);
}
