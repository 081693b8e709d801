#include "SurfaceTextures.h"

#include "ImageFiles.h"
#include "Noise.h"
#include "Raster.h"

#include <algorithm>
#include <cmath>

namespace
{
const int tileSize = 256;
const Noise grain(2301);

/// Fine noise in [0, 1) that tiles with the 256-pixel picture.
double tiledGrain(int x, int y, double cells, int octaves = 3)
{
    return grain.fractal(x * cells / tileSize, y * cells / tileSize, octaves, static_cast<int>(cells));
}

/// Fills the picture with a base colour roughened by tiling noise of the given strength.
void roughen(Raster& raster, const Rgba& base, double strength, double cells)
{
    for (int y = 0; y < raster.height(); ++y)
        for (int x = 0; x < raster.width(); ++x)
            raster.set(x, y, shade(base, 1.0 + strength * (tiledGrain(x, y, cells) - 0.5)));
}

/// Darkens or lightens what lies in the rectangle, keeping its grain.
void tint(Raster& raster, int x0, int y0, int x1, int y1, const Rgba& colour, double amount)
{
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            raster.set(x, y, mix(raster.at(x, y), colour, amount));
}

/// A window pane: sky reflection running from light at the top to dark at
/// the bottom, crossed by a pale diagonal gleam.
void glass(Raster& raster, int x0, int y0, int x1, int y1, const Rgba& top, const Rgba& bottom)
{
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
        {
            Rgba c = mix(top, bottom, (y - y0) / double(std::max(y1 - y0 - 1, 1)));
            const int diagonal = (x - x0) + (y - y0);
            if (diagonal % 90 > 40 && diagonal % 90 < 52)
                c = mix(c, rgb(235, 240, 245), 0.25);
            raster.set(x, y, c);
        }
}

Raster asphalt()
{
    Raster road(tileSize, tileSize);
    for (int y = 0; y < tileSize; ++y)
        for (int x = 0; x < tileSize; ++x)
        {
            const double n = 0.6 * tiledGrain(x, y, 64.0) + 0.4 * tiledGrain(x, y, 8.0, 2);
            road.set(x, y, shade(rgb(78, 78, 82), 0.78 + 0.44 * n));
        }
    return road;
}

void writeRoad(const std::string& folder)
{
    // u runs along the road, v across one lane: a worn white line along each edge.
    Raster road = asphalt();
    for (int y = 0; y < tileSize; ++y)
        for (int x = 0; x < tileSize; ++x)
        {
            const bool line = (y >= 14 && y < 24) || (y >= tileSize - 24 && y < tileSize - 14);
            if (line)
                road.set(x, y, mix(road.at(x, y), rgb(226, 224, 212), 0.55 + 0.4 * tiledGrain(x, y, 32.0)));
        }
    saveJpeg(road, folder + "/road.jpg");
    saveJpeg(asphalt(), folder + "/junction.jpg");
}

void writePaving(const std::string& folder)
{
    // Four by four square slabs with darker joints.
    Raster paving(tileSize, tileSize);
    const int slab = tileSize / 4;
    for (int y = 0; y < tileSize; ++y)
        for (int x = 0; x < tileSize; ++x)
        {
            const double slabTone = grain.lattice(x / slab, y / slab + 100);
            Rgba c = shade(rgb(176, 170, 158), 0.9 + 0.16 * slabTone + 0.2 * (tiledGrain(x, y, 64.0) - 0.5));
            const int jx = x % slab, jy = y % slab;
            if (jx < 2 || jy < 2 || jx >= slab - 1 || jy >= slab - 1)
                c = shade(c, 0.62);
            paving.set(x, y, c);
        }
    saveJpeg(paving, folder + "/paving.jpg");
}

/// Red brick in stretcher bond with a white sash window under a stone lintel.
Raster brickFacade()
{
    Raster wall(tileSize, tileSize);
    const int course = 10, brick = 26;
    for (int y = 0; y < tileSize; ++y)
        for (int x = 0; x < tileSize; ++x)
        {
            const int row = y / course;
            const int shifted = x + (row % 2) * brick / 2;
            const bool mortar = y % course < 2 || shifted % brick < 2;
            const double tone = grain.lattice(shifted / brick, row + 300);
            Rgba c = mortar ? rgb(196, 188, 172) : shade(rgb(150, 64, 48), 0.85 + 0.3 * tone);
            wall.set(x, y, shade(c, 0.92 + 0.16 * tiledGrain(x, y, 64.0)));
        }
    wall.fillRect(60, 44, 196, 58, rgb(206, 198, 180));       // lintel
    wall.fillRect(74, 58, 182, 206, rgb(236, 234, 226));      // frame
    glass(wall, 82, 66, 174, 198, rgb(150, 170, 188), rgb(46, 58, 74));
    wall.fillRect(74, 128, 182, 134, rgb(236, 234, 226));     // meeting rail
    wall.fillRect(125, 66, 131, 198, rgb(236, 234, 226));     // glazing bar
    wall.fillRect(66, 206, 190, 216, rgb(206, 198, 180));     // sill
    return wall;
}

/// Sandstone panels with a wide window of three lights and a floor band.
Raster stoneFacade()
{
    Raster wall(tileSize, tileSize);
    roughen(wall, rgb(204, 186, 150), 0.18, 32.0);
    for (int y = 0; y < tileSize; y += 64)
        tint(wall, 0, y, tileSize, y + 2, rgb(120, 108, 86), 0.5);
    tint(wall, 0, 226, tileSize, tileSize, rgb(150, 132, 100), 0.35);   // floor band
    wall.fillRect(26, 66, 230, 196, rgb(62, 60, 58));                   // frame
    for (int i = 0; i < 3; ++i)
    {
        const int x0 = 32 + i * 66;
        glass(wall, x0, 72, x0 + 60, 190, rgb(130, 170, 176), rgb(36, 60, 66));
    }
    wall.fillRect(20, 196, 236, 204, rgb(226, 214, 186));              // sill
    return wall;
}

/// A curtain wall: one storey-high pane between aluminium mullions, over a dark spandrel.
Raster glassFacade()
{
    Raster wall(tileSize, tileSize);
    roughen(wall, rgb(70, 84, 100), 0.1, 32.0);                          // spandrel and mullions
    glass(wall, 10, 44, tileSize - 10, tileSize, rgb(120, 170, 200), rgb(28, 58, 90));
    wall.fillRect(0, 38, tileSize, 44, rgb(170, 176, 182));              // transom
    wall.fillRect(0, 0, 10, tileSize, rgb(170, 176, 182));               // mullions
    wall.fillRect(tileSize - 10, 0, tileSize, tileSize, rgb(170, 176, 182));
    tint(wall, 0, 0, tileSize, 38, rgb(40, 48, 58), 0.3);
    return wall;
}

/// Ribbed metal cladding with a band of small high panes.
Raster industrialFacade()
{
    Raster wall(tileSize, tileSize);
    const double pi = 3.14159265358979323846;
    for (int y = 0; y < tileSize; ++y)
        for (int x = 0; x < tileSize; ++x)
        {
            const double rib = 0.5 + 0.5 * std::cos(2.0 * pi * x / 16.0);
            wall.set(x, y, shade(rgb(120, 134, 128), 0.78 + 0.3 * rib + 0.12 * (tiledGrain(x, y, 32.0) - 0.5)));
        }
    wall.fillRect(12, 36, tileSize - 12, 96, rgb(58, 62, 64));            // window frame
    for (int i = 0; i < 4; ++i)
    {
        const int x0 = 18 + i * 56;
        glass(wall, x0, 42, x0 + 50, 90, rgb(168, 180, 186), rgb(70, 82, 90));
    }
    tint(wall, 0, tileSize - 10, tileSize, tileSize, rgb(40, 44, 44), 0.4); // plinth of the storey
    return wall;
}

/// Cream render with a window between green shutters and a small balcony rail.
Raster residentialFacade()
{
    Raster wall(tileSize, tileSize);
    roughen(wall, rgb(232, 222, 198), 0.14, 64.0);
    wall.fillRect(92, 60, 164, 204, rgb(246, 244, 238));                   // frame
    glass(wall, 98, 66, 158, 198, rgb(160, 178, 196), rgb(52, 62, 80));
    wall.fillRect(126, 66, 130, 198, rgb(246, 244, 238));
    for (int side = 0; side < 2; ++side)
    {
        const int x0 = side == 0 ? 60 : 166;
        wall.fillRect(x0, 60, x0 + 30, 204, rgb(58, 104, 70));              // shutter
        for (int y = 66; y < 200; y += 8)
            wall.fillRect(x0 + 3, y, x0 + 27, y + 2, rgb(40, 78, 50));      // louvres
    }
    wall.fillRect(84, 170, 172, 174, rgb(40, 40, 44));                       // balcony rail
    for (int x = 86; x < 172; x += 10)
        wall.fillRect(x, 174, x + 2, 204, rgb(40, 40, 44));
    wall.fillRect(84, 204, 172, 212, rgb(200, 194, 180));                    // balcony slab
    return wall;
}
}

void SurfaceTextures::writeGroundTextures(const std::string& folder)
{
    writeRoad(folder);
    writePaving(folder);
}

void SurfaceTextures::writeFacades(const std::string& folder)
{
    saveJpeg(brickFacade(), folder + "/facade1.jpg");
    saveJpeg(stoneFacade(), folder + "/facade2.jpg");
    saveJpeg(glassFacade(), folder + "/facade3.jpg");
    saveJpeg(industrialFacade(), folder + "/facade4.jpg");
    saveJpeg(residentialFacade(), folder + "/facade5.jpg");
}
