/*
 * Draws each toolbar bitmap, cursor and the application icon into a transparent Raster using small
 * composable helpers, then writes each one as an XPM source file whose array is named after the
 * picture. writeAll walks a table of name, size and draw function. Each entry starts on a fresh
 * all-transparent picture, so the order of calls inside a draw function decides what overlaps
 * what. Outlines come from painting a larger ink shape first and the body inside it. writeXpm
 * builds its palette in first-seen order, and a failed write raises an Ogre exception.
 */
#include "XpmIcons.h"

#include "Raster.h"

#include <OgreException.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <vector>

namespace
{
// Fully transparent. writeXpm maps every alpha-0 pixel to this value, so all such pixels share one
// palette entry and print as a space.
const Rgba none{0, 0, 0, 0};
const Rgba ink = rgb(32, 32, 36);
const Rgba white = rgb(255, 255, 255);
const Rgba nodeRed = rgb(214, 48, 40);
const Rgba roadGrey = rgb(96, 96, 104);
const Rgba plusGreen = rgb(36, 160, 52);
const Rgba crossRed = rgb(208, 24, 24);

/// Writes the picture as an XPM array; transparent pixels become "None".
void writeXpm(const Raster& raster, const std::string& name, const std::string& folder)
{
    // One character per palette entry, picked by palette index; a picture with more distinct
    // colours than this string has characters makes symbols.at throw std::out_of_range.
    static const std::string symbols =
        ".#+@$%&*=-;>,')!~{]^/(_:<[}|1234567890abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::vector<Rgba> palette;
    // Linear search returning the palette index of c, appending c on first sight, so indices
    // follow the order in which colours first appear scanning rows top to bottom.
    auto indexOf = [&palette](const Rgba& c) {
        for (std::size_t i = 0; i < palette.size(); ++i)
            if (palette[i] == c)
                return i;
        palette.push_back(c);
        return palette.size() - 1;
    };
    std::vector<std::string> rows;
    for (int y = 0; y < raster.height(); ++y)
    {
        std::string row;
        for (int x = 0; x < raster.width(); ++x)
        {
            // Any pixel with alpha 0 is folded into none whatever its RGB, so differently coloured
            // transparent pixels collapse into one entry.
            const Rgba c = raster.at(x, y).a == 0 ? none : raster.at(x, y);
            const std::size_t i = indexOf(c);
            // Transparent pixels print as a space, matching the key of the None line below, while
            // none still takes a palette index of its own.
            row += c == none ? ' ' : symbols.at(i);
        }
        rows.push_back(row);
    }
    std::ofstream out(folder + "/" + name + ".xpm");
    out << "/* XPM */\nstatic const char* " << name << "_xpm[] = {\n";
    // XPM values line: width, height, colour count and one character per pixel.
    out << '"' << raster.width() << ' ' << raster.height() << ' ' << palette.size() << " 1\",\n";
    for (std::size_t i = 0; i < palette.size(); ++i)
    {
        if (palette[i] == none)
            out << "\"  c None\",\n";
        else
        {
            // Room for '#', six hex digits and the terminator.
            char hex[8];
            std::snprintf(hex, sizeof(hex), "#%02X%02X%02X", palette[i].r, palette[i].g, palette[i].b);
            out << '"' << symbols.at(i) << " c " << hex << "\",\n";
        }
    }
    for (std::size_t y = 0; y < rows.size(); ++y)
        out << '"' << rows[y] << '"' << (y + 1 < rows.size() ? ",\n" : "\n");
    out << "};\n";
    // The stream is checked once after all writes; a failed open or any failed write leaves it
    // failed and raises ERR_CANNOT_WRITE_TO_FILE.
    if (!out)
        OGRE_EXCEPT(Ogre::Exception::ERR_CANNOT_WRITE_TO_FILE, "Cannot write " + name + ".xpm", "writeXpm");
}

/// A polygon with a one-pixel dark border: the outline filled first, the body inside it.
void outlinedPolygon(Raster& r, const std::vector<double>& xy, const Rgba& body)
{
    // The ink fill covers the whole polygon; the body drawn next is shrunk by one pixel per
    // vertex, leaving a rim of ink about one pixel wide.
    r.fillPolygon(xy, ink);
    std::vector<double> inner;
    double cx = 0.0, cy = 0.0;
    for (std::size_t i = 0; i < xy.size(); i += 2)
    {
        cx += xy[i];
        cy += xy[i + 1];
    }
    // Vertex mean, not area centroid; it only decides which way each vertex moves.
    cx /= xy.size() / 2;
    cy /= xy.size() / 2;
    for (std::size_t i = 0; i < xy.size(); i += 2)
    {
        // Each coordinate moves one unit toward the mean, or stays put if equal. For the triangle
        // (21,10), (26,15), (16,15) in translateCursor the mean is (21, 13.33), so the vertices
        // become (21, 11), (25, 14), (17, 14).
        inner.push_back(xy[i] + (xy[i] < cx ? 1.0 : xy[i] > cx ? -1.0 : 0.0));
        inner.push_back(xy[i + 1] + (xy[i + 1] < cy ? 1.0 : xy[i + 1] > cy ? -1.0 : 0.0));
    }
    r.fillPolygon(inner, body);
}

void junction(Raster& r, double x, double y, double radius)
{
    // Ink disc one pixel wider first, then the red disc over it, leaving a dark rim.
    r.fillDisc(x, y, radius + 1.0, ink);
    r.fillDisc(x, y, radius, nodeRed);
}

void road(Raster& r, double x0, double y0, double x1, double y1)
{
    // A width-5 ink stroke under a width-3 grey one leaves a one-pixel dark edge on each side of
    // the road.
    r.line(x0, y0, x1, y1, 5.0, ink);
    r.line(x0, y0, x1, y1, 3.0, roadGrey);
}

/// A plus or a cross badge in the top-right corner of a tool bitmap.
void badge(Raster& r, bool plus)
{
    const Rgba c = plus ? plusGreen : crossRed;
    if (plus)
    {
        // Each ink bar is one pixel larger on every side than the coloured bar drawn after it,
        // which outlines the plus.
        r.fillRect(14, 5, 24, 9, ink);
        r.fillRect(17, 2, 21, 12, ink);
        r.fillRect(15, 6, 23, 8, c);
        r.fillRect(18, 3, 20, 11, c);
    }
    else
    {
        // The cross does the same with strokes: 4-wide ink diagonals under 2-wide coloured ones
        // whose ends are pulled in by half a pixel.
        r.line(15, 2, 23, 10, 4.0, ink);
        r.line(23, 2, 15, 10, 4.0, ink);
        r.line(15.5, 2.5, 22.5, 9.5, 2.0, c);
        r.line(22.5, 2.5, 15.5, 9.5, 2.0, c);
    }
}

/// The mouse arrow with its tip at (x, y).
void arrow(Raster& r, double x, double y, double size)
{
    // Scales a 12-unit arrow shape, so size 12 uses the coordinates as written and size 14
    // stretches them by 14/12.
    const double s = size / 12.0;
    outlinedPolygon(r, {x, y, x, y + 12 * s, x + 3 * s, y + 9 * s, x + 5.5 * s, y + 13.5 * s, x + 7.5 * s,
                        y + 12.5 * s, x + 5 * s, y + 8 * s, x + 9 * s, y + 8 * s},
                    white);
}

void singleNode(Raster& r)
{
    road(r, 12, 14, 3, 21);
    road(r, 12, 14, 22, 21);
    road(r, 12, 14, 12, 2);
    junction(r, 12, 14, 4.0);
}

void singleRoad(Raster& r)
{
    road(r, 4, 20, 19, 9);
    junction(r, 4, 20, 2.5);
    junction(r, 19, 9, 2.5);
}

void newDocument(Raster& r)
{
    outlinedPolygon(r, {5, 2, 15, 2, 20, 7, 20, 22, 5, 22}, white);
    // The folded corner: an ink triangle over the top right of the page, then a lighter triangle
    // inset inside it.
    r.fillPolygon({15, 2, 15, 7, 20, 7}, ink);
    r.fillPolygon({15.5, 3.5, 15.5, 6.5, 18.5, 6.5}, rgb(200, 200, 208));
    r.fillRect(8, 11, 17, 12, rgb(150, 170, 200));
    r.fillRect(8, 14, 17, 15, rgb(150, 170, 200));
    r.fillRect(8, 17, 14, 18, rgb(150, 170, 200));
}

void openFolder(Raster& r)
{
    outlinedPolygon(r, {1, 5, 9, 5, 11, 7, 20, 7, 20, 21, 1, 21}, rgb(206, 160, 48));
    outlinedPolygon(r, {5, 10, 24, 10, 20, 21, 1, 21}, rgb(246, 206, 86));
}

void saveDisk(Raster& r)
{
    outlinedPolygon(r, {3, 3, 19, 3, 22, 6, 22, 22, 3, 22}, rgb(52, 92, 170));
    r.fillRect(7, 3, 17, 10, rgb(196, 200, 208));
    r.fillRect(13, 4, 16, 9, ink);
    r.fillRect(6, 13, 19, 22, white);
    r.fillRect(8, 15, 17, 16, rgb(150, 150, 160));
    r.fillRect(8, 18, 17, 19, rgb(150, 150, 160));
}

void helpBadge(Raster& r)
{
    r.fillDisc(12, 12, 11.0, ink);
    r.fillDisc(12, 12, 10.0, rgb(48, 112, 200));
    // The question mark: a hook, a stem and a dot.
    r.fillRing(12, 9, 2.5, 5.0, white);
    // The ring around (12, 9) covers x 7 to 17; this blue rectangle blanks its lower-left part,
    // leaving a hook that opens toward the stem.
    r.fillRect(6, 9, 12, 14, rgb(48, 112, 200));
    r.fillRect(11, 12, 14, 16, white);
    r.fillRect(11, 17, 14, 20, white);
}

void building(Raster& r, int x0, int top, int x1, int bottom, const Rgba& colour)
{
    r.fillRect(x0, top, x1, bottom, ink);
    // The body runs down to bottom, so the ink shows only along the top and the sides.
    r.fillRect(x0 + 1, top + 1, x1 - 1, bottom, colour);
    // Lit windows on a 3-pixel grid, each one pixel square, kept two pixels clear of the sides and
    // the bottom.
    for (int y = top + 3; y < bottom - 2; y += 3)
        for (int x = x0 + 2; x < x1 - 2; x += 3)
            r.fillRect(x, y, x + 1, y + 1, rgb(250, 236, 150));
}

void allView(Raster& r)
{
    // Neighbouring buildings overlap by one pixel and are drawn left to right, so each later
    // building's ink edge covers the previous right edge.
    building(r, 1, 7, 9, 19, rgb(150, 150, 162));
    building(r, 8, 2, 16, 19, rgb(98, 126, 168));
    building(r, 15, 10, 23, 19, rgb(176, 96, 70));
    r.fillRect(0, 19, 24, 24, ink);
    r.fillRect(0, 20, 24, 23, roadGrey);
    for (int x = 1; x < 24; x += 6)
        r.fillRect(x, 21, x + 3, 22, white);
}

void roadsView(Raster& r)
{
    r.fillRect(1, 1, 23, 23, ink);
    r.fillRect(2, 2, 22, 22, rgb(132, 186, 96));
    // Two 4-wide roads each way, at 7 and 16; the one-pixel lanes at 11 below then split the
    // middle block.
    for (int i : {7, 16})
    {
        r.fillRect(2, i - 2, 22, i + 2, roadGrey);
        r.fillRect(i - 2, 2, i + 2, 22, roadGrey);
    }
    r.fillRect(2, 11, 22, 12, roadGrey);
    r.fillRect(11, 2, 12, 22, roadGrey);
}

void graphView(Raster& r)
{
    const double nodes[][2] = {{4, 5}, {19, 4}, {12, 13}, {4, 20}, {20, 19}};
    // Index pairs into nodes. Edges are drawn before the junctions, so every disc sits on top of
    // its lines.
    const int edges[][2] = {{0, 1}, {0, 2}, {1, 2}, {2, 3}, {2, 4}, {3, 4}, {1, 4}};
    for (const auto& e : edges)
        r.line(nodes[e[0]][0], nodes[e[0]][1], nodes[e[1]][0], nodes[e[1]][1], 1.6, ink);
    for (const auto& n : nodes)
        junction(r, n[0], n[1], 2.2);
}

void eyeView(Raster& r)
{
    outlinedPolygon(r, {1, 12, 5, 7, 9, 5, 15, 5, 19, 7, 23, 12, 19, 17, 15, 19, 9, 19, 5, 17}, white);
    r.fillDisc(12, 12, 5.5, ink);
    r.fillDisc(12, 12, 4.5, rgb(60, 130, 200));
    r.fillDisc(12, 12, 2.2, ink);
    r.fillDisc(13.5, 10.5, 1.0, white);
}

void terrainView(Raster& r)
{
    outlinedPolygon(r, {0, 21, 8, 6, 12, 12, 16, 4, 24, 21}, rgb(120, 100, 74));
    r.fillPolygon({16, 4, 13.4, 9, 16, 8, 18.6, 9}, white);
    r.fillPolygon({8, 6, 6, 10, 8, 9.5, 10, 10}, white);
    r.fillRect(0, 17, 24, 22, ink);
    r.fillRect(0, 18, 24, 21, rgb(88, 152, 64));
}

void cellView(Raster& r)
{
    const std::vector<double> cell{3, 6, 14, 2, 21, 9, 19, 21, 6, 19};
    r.fillPolygon(cell, rgb(150, 204, 120));
    for (std::size_t i = 0; i < cell.size(); i += 2)
    {
        // Wraps back to vertex 0 after the last vertex, closing the cell outline.
        const std::size_t j = (i + 2) % cell.size();
        road(r, cell[i], cell[i + 1], cell[j], cell[j + 1]);
    }
    building(r, 9, 8, 15, 15, rgb(176, 96, 70));
    // Junctions come last so they cover the road ends at each corner.
    for (std::size_t i = 0; i < cell.size(); i += 2)
        junction(r, cell[i], cell[i + 1], 1.8);
}

void icon(Raster& r)
{
    r.fillPolygon({0, 24, 6, 19, 14, 21, 22, 17, 32, 20, 32, 32, 0, 32}, rgb(92, 156, 70));
    building(r, 3, 10, 11, 25, rgb(150, 150, 162));
    building(r, 10, 2, 19, 25, rgb(98, 126, 168));
    building(r, 18, 13, 29, 25, rgb(176, 96, 70));
    r.fillRect(0, 25, 32, 31, ink);
    r.fillRect(0, 26, 32, 30, roadGrey);
    for (int x = 1; x < 32; x += 7)
        r.fillRect(x, 28, x + 4, 29, white);
}

/// A circular arrow for rotating the camera.
void rotateCursor(Raster& r)
{
    arrow(r, 0, 0, 12);
    r.fillRing(20, 21, 4.0, 10.0, ink);
    r.fillRing(20, 21, 5.0, 9.0, white);
    // An opening at the top right, the arrow head at its lower end pointing around the ring.
    r.fillPolygon({20, 21, 20, 8, 33, 8, 33, 19}, none);
    // The head is drawn after the cut so it stays whole.
    outlinedPolygon(r, {21.5, 20, 32, 20, 26.75, 13}, white);
}

/// Four arrow heads for moving the camera.
void translateCursor(Raster& r)
{
    arrow(r, 0, 0, 12);
    const double c = 21.0;
    // Plus-shaped ink backing; the white bars drawn last join the four outlined heads into one
    // cross.
    r.fillRect(12, 19, 31, 24, ink);
    r.fillRect(19, 12, 24, 31, ink);
    outlinedPolygon(r, {c, 10, c + 5, 15, c - 5, 15}, white);
    outlinedPolygon(r, {c, 32, c + 5, 27, c - 5, 27}, white);
    outlinedPolygon(r, {10, c, 15, c + 5, 15, c - 5}, white);
    outlinedPolygon(r, {32, c, 27, c + 5, 27, c - 5}, white);
    r.fillRect(14, 20, 29, 23, white);
    r.fillRect(20, 14, 23, 29, white);
}

/// A magnifying glass for zooming the camera.
void zoomCursor(Raster& r)
{
    arrow(r, 0, 0, 12);
    // Handle: a 6-wide ink stroke under a 4-wide brown one, drawn before the lens so the lens rim
    // covers its upper end.
    r.line(22, 22, 30, 30, 6.0, ink);
    r.line(22, 22, 29.5, 29.5, 4.0, rgb(140, 96, 52));
    r.fillDisc(18, 18, 8.0, ink);
    r.fillDisc(18, 18, 6.5, rgb(200, 226, 246));
    // A white ring inside the lens edge, then an ink plus as the zoom sign.
    r.fillRing(18, 18, 5.5, 6.5, white);
    r.fillRect(15, 17, 22, 19, ink);
    r.fillRect(17, 15, 19, 22, ink);
}

struct Picture
{
    const char* name;
    int size;
    // Any callable that draws into the Raster; plain functions and lambdas without captures both
    // fit.
    std::function<void(Raster&)> draw;
};
}

void XpmIcons::writeAll(const std::string& folder)
{
    // Each name becomes both the file name and the prefix of the array identifier that writeXpm
    // writes. Entries that call a base picture and then an overlay rely on that call order.
    const std::vector<Picture> pictures{
        {"newdoc", 24, newDocument},
        {"open", 24, openFolder},
        {"save", 24, saveDisk},
        {"help", 24, helpBadge},
        {"all", 24, allView},
        {"roads", 24, roadsView},
        {"graph", 24, graphView},
        {"view", 24, eyeView},
        {"terr", 24, terrainView},
        {"node", 24, singleNode},
        {"edge", 24, singleRoad},
        {"cell", 24, cellView},
        {"selnode", 24, [](Raster& r) { singleNode(r); arrow(r, 13, 9, 14); }},
        {"addnode", 24, [](Raster& r) { singleNode(r); badge(r, true); }},
        {"delnode", 24, [](Raster& r) { singleNode(r); badge(r, false); }},
        {"addedge", 24, [](Raster& r) { singleRoad(r); badge(r, true); }},
        {"deledge", 24, [](Raster& r) { singleRoad(r); badge(r, false); }},
        {"rotato", 32, rotateCursor},
        {"translato", 32, translateCursor},
        {"zoomo", 32, zoomCursor},
        {"vellumar", 32, icon},
    };
    for (const Picture& p : pictures)
    {
        // A fresh transparent picture for each entry, so no drawing carries over between pictures;
        // size sets both width and height.
        Raster raster(p.size, p.size, none);
        p.draw(raster);
        writeXpm(raster, p.name, folder);
    }
}
