/*
 * Draws into a row-major pixel vector indexed y * w + x. Every shape routine visits each pixel of
 * the picture and tests its centre (x + 0.5, y + 0.5) against the shape, so the cost grows with
 * the picture size, not the shape size. Later draws overwrite earlier ones with no blending, and
 * alpha is copied as given.
 */
#include "Raster.h"

#include <algorithm>
#include <cmath>

namespace
{
std::uint8_t clampChannel(double v)
{
    // Rounds to nearest, then clamps: 255.6 gives 255, -3 gives 0, and 127.5 rounds away from zero
    // to 128.
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

/// Squared distance from p to the segment a-b.
double segmentDistanceSquared(double px, double py, double ax, double ay, double bx, double by)
{
    const double dx = bx - ax, dy = by - ay;
    const double lengthSquared = dx * dx + dy * dy;
    // Projection parameter of p onto the segment; a zero-length segment uses t = 0, which measures
    // the distance to a.
    double t = lengthSquared > 0.0 ? ((px - ax) * dx + (py - ay) * dy) / lengthSquared : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = ax + t * dx - px, ey = ay + t * dy - py;
    return ex * ex + ey * ey;
}
}

Rgba rgb(int r, int g, int b)
{
    return Rgba{clampChannel(r), clampChannel(g), clampChannel(b), 255};
}

Rgba mix(const Rgba& c1, const Rgba& c2, double t)
{
    // Alpha comes from c1 only; t outside [0, 1] extrapolates, and the clamp keeps every channel
    // within 0..255.
    return Rgba{clampChannel(c1.r + (c2.r - c1.r) * t), clampChannel(c1.g + (c2.g - c1.g) * t),
                clampChannel(c1.b + (c2.b - c1.b) * t), c1.a};
}

Rgba shade(const Rgba& c, double f)
{
    return Rgba{clampChannel(c.r * f), clampChannel(c.g * f), clampChannel(c.b * f), c.a};
}

Raster::Raster(int width, int height, const Rgba& fill) : w(width), h(height), pixels(width * height, fill) {}

void Raster::set(int x, int y, const Rgba& c)
{
    if (x >= 0 && y >= 0 && x < w && y < h)
        pixels[y * w + x] = c;
}

void Raster::fillRect(int x0, int y0, int x1, int y1, const Rgba& c)
{
    // Clips the range to the picture, so a partly outside rectangle writes only its visible part;
    // x1 <= x0 or y1 <= y0 draws nothing.
    for (int y = std::max(y0, 0); y < std::min(y1, h); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, w); ++x)
            pixels[y * w + x] = c;
}

void Raster::frameRect(int x0, int y0, int x1, int y1, const Rgba& c)
{
    fillRect(x0, y0, x1, y0 + 1, c);
    fillRect(x0, y1 - 1, x1, y1, c);
    fillRect(x0, y0, x0 + 1, y1, c);
    fillRect(x1 - 1, y0, x1, y1, c);
}

void Raster::fillDisc(double cx, double cy, double radius, const Rgba& c)
{
    // A negative inner radius disables the inner test in fillRing, which gives a solid disc.
    fillRing(cx, cy, -1.0, radius, c);
}

void Raster::fillRing(double cx, double cy, double inner, double outer, const Rgba& c)
{
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            const double d2 = dx * dx + dy * dy;
            if (d2 <= outer * outer && (inner < 0.0 || d2 >= inner * inner))
                pixels[y * w + x] = c;
        }
}

void Raster::line(double x0, double y0, double x1, double y1, double thickness, const Rgba& c)
{
    // Compares squared distances, with no square roots: thickness 4 gives r2 = 4, so centres
    // within 2 of the segment are covered.
    const double r2 = thickness * thickness / 4.0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (segmentDistanceSquared(x + 0.5, y + 0.5, x0, y0, x1, y1) <= r2)
                pixels[y * w + x] = c;
}

void Raster::fillPolygon(const std::vector<double>& xy, const Rgba& c)
{
    const std::size_t n = xy.size() / 2;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const double px = x + 0.5, py = y + 0.5;
            bool inside = false;
            // Even-odd crossing test. j trails i, so each edge (j, i) is tested once, including
            // the closing edge from the last vertex back to the first. The straddle test keeps yj
            // - yi nonzero before the division, and a crossing right of px flips inside.
            for (std::size_t i = 0, j = n - 1; i < n; j = i++)
            {
                const double xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
                if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi)
                    inside = !inside;
            }
            if (inside)
                pixels[y * w + x] = c;
        }
}

std::vector<std::uint8_t> Raster::rgbBytes() const
{
    std::vector<std::uint8_t> bytes;
    // Alpha is dropped, leaving three bytes per pixel.
    bytes.reserve(pixels.size() * 3);
    for (const Rgba& p : pixels)
    {
        bytes.push_back(p.r);
        bytes.push_back(p.g);
        bytes.push_back(p.b);
    }
    return bytes;
}
