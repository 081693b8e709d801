#pragma once

#include <cstdint>
#include <vector>

/// An RGBA colour of 8-bit channels; alpha 0 is transparent.
struct Rgba
{
    std::uint8_t r = 0, g = 0, b = 0, a = 255;

    bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Rgba& o) const { return !(*this == o); }
};

Rgba rgb(int r, int g, int b);
/// c1 * (1 - t) + c2 * t, channel by channel, alpha from c1.
Rgba mix(const Rgba& c1, const Rgba& c2, double t);
/// Every colour channel multiplied by f (clamped).
Rgba shade(const Rgba& c, double f);

/// A picture in memory with the few drawing operations the media need.
/// Shapes cover the pixels whose centres lie inside them, so drawing is
/// exact and the same on every machine.
class Raster
{
public:
    Raster(int width, int height, const Rgba& fill = Rgba{0, 0, 0, 0});

    int width() const { return w; }
    int height() const { return h; }

    const Rgba& at(int x, int y) const { return pixels[y * w + x]; }
    /// Sets a pixel; coordinates outside the picture are ignored.
    void set(int x, int y, const Rgba& c);

    /// Pixels x0 <= x < x1, y0 <= y < y1.
    void fillRect(int x0, int y0, int x1, int y1, const Rgba& c);
    /// One pixel wide outline of the same rectangle.
    void frameRect(int x0, int y0, int x1, int y1, const Rgba& c);
    /// Pixels whose centres lie within radius of (cx, cy).
    void fillDisc(double cx, double cy, double radius, const Rgba& c);
    /// Pixels whose centres lie between inner and outer radius of (cx, cy).
    void fillRing(double cx, double cy, double inner, double outer, const Rgba& c);
    /// Pixels whose centres lie within half the thickness of the segment.
    void line(double x0, double y0, double x1, double y1, double thickness, const Rgba& c);
    /// Pixels whose centres lie inside the polygon (even-odd rule).
    void fillPolygon(const std::vector<double>& xy, const Rgba& c);

    /// Channel values r, g, b per pixel, rows top to bottom.
    std::vector<std::uint8_t> rgbBytes() const;

private:
    int w, h;
    std::vector<Rgba> pixels;
};
