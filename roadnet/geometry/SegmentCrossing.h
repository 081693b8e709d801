#pragma once

/// Whether two turns (cross products of a line's direction with the way to
/// two points) have opposite signs, neither of them zero: the two points
/// lie strictly on either side of the line.
template <typename Turn>
bool straddles(Turn first, Turn second)
{
    return (first > 0 && second < 0) || (first < 0 && second > 0);
}

/// Whether the segments a-b and c-d cross at a point inside both, with
/// turn(o, p, q) giving (p - o) x (q - o) in the precision the caller needs.
template <typename Point, typename TurnOf>
bool crossInside(const Point& a, const Point& b, const Point& c, const Point& d, TurnOf turn)
{
    return straddles(turn(a, b, c), turn(a, b, d)) && straddles(turn(c, d, a), turn(c, d, b));
}
