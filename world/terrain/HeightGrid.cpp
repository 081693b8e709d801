/*
 * Holds a regular grid of terrain heights spanning [0, extentX] x [0, extentZ], stored row by row
 * with columns points per row. It answers bilinear height queries and finds where a ray first
 * meets the surface. A ray cast first clips the ray to the page's bounding box. It then walks
 * blocks of cells, skipping any block whose precomputed height range the ray's height does not
 * reach. Inside the remaining blocks it walks the cells and solves each bilinear patch's quadratic
 * for the first hit. The constructor computes the page and block height ranges once, from the
 * heights it is given.
 */
#include "world/terrain/HeightGrid.h"

#include "world/terrain/GridWalk.h"

#include <OgreException.h>
#include <OgreStringConverter.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

/// Slack, in world units, around the height ranges the ray walk skips by, so
/// that a ray grazing a summit or lying on a flat plain is not passed over.
constexpr double heightSlack = 1e-4;

/// The smallest root s in [0, length] of a s^2 + b s + c = 0.
bool firstRootWithin(double a, double b, double c, double length, double& s)
{
    // The ray starts on the surface, so the hit is at the start of the stretch.
    if (c == 0) {
        s = 0;
        return true;
    }
    // When a is 0 the discriminant is b^2, which is never negative, so a linear case goes on to
    // the roots.
    const double disc = b * b - 4 * a * c;
    if (disc < 0)
        return false;
    // The rounding-safe pair of roots: q / a and c / q.
    const double q = -0.5 * (b + std::copysign(std::sqrt(disc), b));
    // q is 0 only when a and b are both 0 (c is not 0, from above): a constant gap that has no
    // root.
    if (q == 0)
        return false;
    // Roots just outside the stretch, from rounding at cell borders, still count and are clamped
    // in; the slack grows with the stretch's length.
    const double slack = 1e-9 * length + 1e-12;
    double best = std::numeric_limits<double>::infinity();
    const auto consider = [&](double root) {
        if (root >= -slack && root <= length + slack)
            best = std::min(best, root);
    };
    // When a is 0 only c/q exists: q = -b there, which gives the linear root -c/b.
    if (a != 0)
        consider(q / a);
    consider(c / q);
    if (best == std::numeric_limits<double>::infinity())
        return false;
    s = std::clamp(best, 0.0, length);
    return true;
}

} // namespace

HeightGrid::HeightGrid(int columns, int rows, std::vector<float> heights,
                       Ogre::Real extentX, Ogre::Real extentZ)
    : columns(columns), rows(rows), heights(std::move(heights)), extentX(extentX), extentZ(extentZ)
{
    // At least two points per axis are needed to form one cell, and the vector must hold exactly
    // columns * rows heights; size_t keeps the product from overflowing int.
    if (columns < 2 || rows < 2 || this->heights.size() != size_t(columns) * size_t(rows))
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS,
                    "A height grid needs at least 2 x 2 heights, one per grid point",
                    "HeightGrid::HeightGrid");
    // The test is negated so that NaN extents, which fail every comparison, are refused too.
    if (!(extentX > 0 && extentZ > 0 && std::isfinite(extentX) && std::isfinite(extentZ)))
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS,
                    "A height grid needs positive extents, not " + Ogre::StringConverter::toString(extentX)
                        + " x " + Ogre::StringConverter::toString(extentZ),
                    "HeightGrid::HeightGrid");
    // columns points span columns - 1 cells, so 1025 points over 1000 units give cells of
    // 1000/1024 units.
    cellX = extentX / Ogre::Real(columns - 1);
    cellZ = extentZ / Ogre::Real(rows - 1);
    // With columns - 1 cells, (columns - 2) / blockCells + 1 is the ceiling of cells / blockCells,
    // so a partial last block still counts.
    blocksX = (columns - 2) / blockCells + 1;
    blocksZ = (rows - 2) / blockCells + 1;
    // Fills minHeight, maxHeight and the per-block ranges that clipToPage and intersectBlock rely
    // on.
    findRanges();
}

void HeightGrid::findRanges()
{
    // minmax_element needs a non-empty range, which the 2 x 2 minimum guarantees.
    const auto [low, high] = std::minmax_element(heights.begin(), heights.end());
    minHeight = *low;
    maxHeight = *high;
    // Each range starts inverted (low is the page maximum, high the page minimum), so the first
    // point folded in sets both ends.
    blockRanges.assign(size_t(blocksX) * size_t(blocksZ), Range{maxHeight, minHeight});
    // A grid point belongs to every block holding one of the cells around it.
    const auto blocksAround = [](int point, int points) {
        // Point p touches cells p - 1 and p where they exist, and these lie in blocks (p - 1) /
        // blockCells and p / blockCells. A point on a block border therefore counts in both
        // blocks, and a surface that crosses the border lies within both ranges.
        const int first = point > 0 ? (point - 1) / blockCells : 0;
        const int last = point < points - 1 ? point / blockCells : first;
        return std::pair{first, last};
    };
    for (int row = 0; row < rows; ++row) {
        const auto [firstBlockZ, lastBlockZ] = blocksAround(row, rows);
        for (int column = 0; column < columns; ++column) {
            const auto [firstBlockX, lastBlockX] = blocksAround(column, columns);
            const float h = getGridHeight(column, row);
            for (int bz = firstBlockZ; bz <= lastBlockZ; ++bz) {
                for (int bx = firstBlockX; bx <= lastBlockX; ++bx) {
                    // Block ranges are stored row by row, blocksX per row.
                    Range& range = blockRanges[size_t(bz) * blocksX + bx];
                    range.low = std::min(range.low, h);
                    range.high = std::max(range.high, h);
                }
            }
        }
    }
}

bool HeightGrid::getHeight(Ogre::Real x, Ogre::Real z, Ogre::Real& y) const
{
    // The test is negated so NaN coordinates are refused; points on the far edges count as inside.
    if (!(x >= 0 && x <= extentX && z >= 0 && z <= extentZ))
        return false;
    const Ogre::Real fx = x / cellX;
    const Ogre::Real fz = z / cellZ;
    // On the far edge fx reaches columns - 1; clamping to the last cell gives u = 1 there, instead
    // of reading past the row.
    const int column = std::min(int(fx), columns - 2);
    const int row = std::min(int(fz), rows - 2);
    const Ogre::Real u = fx - Ogre::Real(column);
    const Ogre::Real v = fz - Ogre::Real(row);
    // near is the cell's corner at (column, row); far is the same column one row further along z.
    const float* near = &heights[size_t(row) * columns + column];
    const float* far = near + columns;
    // Bilinear: interpolate along x on both rows, then along z between the two results.
    const Ogre::Real h0 = near[0] + (near[1] - near[0]) * u;
    const Ogre::Real h1 = far[0] + (far[1] - far[0]) * u;
    y = h0 + (h1 - h0) * v;
    return true;
}

bool HeightGrid::intersect(const Ogre::Ray& ray, Ogre::Real& distance, Ogre::Vector3& point) const
{
    const Ogre::Vector3& o = ray.getOrigin();
    const Ogre::Vector3& d = ray.getDirection();
    // A ray with no motion in x or z meets the surface at most once, directly above or below its
    // origin, so one height lookup answers it.
    if (d.x == 0 && d.z == 0)
        return intersectVertical(ray, distance, point);

    const double origin[3] = {o.x, o.y, o.z};
    const double direction[3] = {d.x, d.y, d.z};
    double t0 = 0;
    double t1 = 0;
    // Limits the ray to the stretch where it lies inside the page's box; outside that stretch no
    // hit is possible.
    if (!clipToPage(origin, direction, t0, t1))
        return false;
    double t = 0;
    // Blocks are blockCells x blockCells cells. Blocks and cells are visited in ray order, so the
    // first root found stops the walk and is the nearest hit; intersectCell writes it into t.
    const bool hit = walkGridCells(
        0, 0, double(cellX) * blockCells, double(cellZ) * blockCells, blocksX, blocksZ,
        origin[0], origin[2], direction[0], direction[2], t0, t1,
        [&](int blockX, int blockZ, double tIn, double tOut) {
            return intersectBlock(blockX, blockZ, origin, direction, tIn, tOut, t);
        });
    if (!hit)
        return false;
    distance = Ogre::Real(t);
    // The point is rebuilt from t in double precision before narrowing to Ogre::Real.
    point = Ogre::Vector3(Ogre::Real(origin[0] + direction[0] * t), Ogre::Real(origin[1] + direction[1] * t),
                          Ogre::Real(origin[2] + direction[2] * t));
    return true;
}

bool HeightGrid::intersectVertical(const Ogre::Ray& ray, Ogre::Real& distance, Ogre::Vector3& point) const
{
    const Ogre::Vector3& o = ray.getOrigin();
    const Ogre::Real dy = ray.getDirection().y;
    Ogre::Real h = 0;
    // With dy also 0 the direction is zero and there is nothing to hit; an origin off the page
    // also misses.
    if (dy == 0 || !getHeight(o.x, o.z, h))
        return false;
    const Ogre::Real t = (h - o.y) / dy;
    // Negated so a NaN t is refused; a negative t means the surface lies behind the origin.
    if (!(t >= 0))
        return false;
    distance = t;
    point = Ogre::Vector3(o.x, h, o.z);
    return true;
}

bool HeightGrid::clipToPage(const double origin[3], const double direction[3], double& t0, double& t1) const
{
    // The page's box: 0 to the extents in x and z, and the lowest to the highest height, widened
    // by the slack, in y.
    const double low[3] = {0, minHeight - heightSlack, 0};
    const double high[3] = {extentX, maxHeight + heightSlack, extentZ};
    t0 = 0;
    // Starting t0 at 0 keeps anything behind the origin out of the stretch.
    t1 = std::numeric_limits<double>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to a pair of faces is either inside that slab everywhere or nowhere.
        if (direction[axis] == 0) {
            if (!(origin[axis] >= low[axis] && origin[axis] <= high[axis]))
                return false;
            continue;
        }
        double enter = (low[axis] - origin[axis]) / direction[axis];
        double leave = (high[axis] - origin[axis]) / direction[axis];
        // A negative direction makes the high face the entry face.
        if (enter > leave)
            std::swap(enter, leave);
        t0 = std::max(t0, enter);
        t1 = std::min(t1, leave);
    }
    // Example: origin (-10, 5, 5), direction (1, 0, 0), a 100 x 100 page with heights 0 to 10. x
    // gives [10, 110], while y and z are inside their slabs, so t0 = 10 and t1 = 110.
    return t0 <= t1;
}

bool HeightGrid::intersectBlock(int blockX, int blockZ, const double origin[3], const double direction[3],
                                double tIn, double tOut, double& t) const
{
    const Range& range = blockRanges[size_t(blockZ) * blocksX + blockX];
    const double yIn = origin[1] + direction[1] * tIn;
    const double yOut = origin[1] + direction[1] * tOut;
    // A straight ray's height is extreme at the ends of its stretch. If the whole stretch lies
    // above or below the block's range (with slack), it cannot meet the surface in this block.
    if (std::min(yIn, yOut) > range.high + heightSlack || std::max(yIn, yOut) < range.low - heightSlack)
        return false;
    const int firstColumn = blockX * blockCells;
    const int firstRow = blockZ * blockCells;
    // The last block along an axis may hold fewer than blockCells cells.
    const int cellsX = std::min(blockCells, columns - 1 - firstColumn);
    const int cellsZ = std::min(blockCells, rows - 1 - firstRow);
    // The cell walk starts at the block's corner in world units and covers only this block's cells
    // and stretch.
    return walkGridCells(
        double(cellX) * firstColumn, double(cellZ) * firstRow, cellX, cellZ, cellsX, cellsZ,
        origin[0], origin[2], direction[0], direction[2], tIn, tOut,
        [&](int column, int row, double cellIn, double cellOut) {
            return intersectCell(firstColumn + column, firstRow + row, origin, direction, cellIn, cellOut, t);
        });
}

bool HeightGrid::intersectCell(int column, int row, const double origin[3], const double direction[3],
                               double tIn, double tOut, double& t) const
{
    const float* near = &heights[size_t(row) * columns + column];
    const float* far = near + columns;
    // The cell's surface is the patch h00 + alongX u + alongZ v + twist u v over the unit square,
    // u and v in [0, 1].
    const double h00 = near[0];
    const double alongX = double(near[1]) - h00;
    const double alongZ = double(far[0]) - h00;
    const double twist = h00 - near[1] - far[0] + far[1];
    // The ray inside the cell in cell units, from where it enters: u + du s, v + dv s.
    const double u = (origin[0] + direction[0] * tIn) / cellX - column;
    const double v = (origin[2] + direction[2] * tIn) / cellZ - row;
    // du and dv are in cell units per unit of t, so s is measured along the ray like t, and the
    // hit is at tIn + s.
    const double du = direction[0] / cellX;
    const double dv = direction[2] / cellZ;
    const double y = origin[1] + direction[1] * tIn;
    // Surface height minus ray height along the ray: a s^2 + b s + c.
    const double a = twist * du * dv;
    // Expanding h(u + du s, v + dv s) - (y + dy s) in s: twist du dv is the only square term, b
    // collects the first-order terms, and c is the gap where the ray enters the cell.
    const double b = alongX * du + alongZ * dv + twist * (u * dv + v * du) - direction[1];
    const double c = h00 + alongX * u + alongZ * v + twist * u * v - y;
    double s = 0;
    // Only the stretch inside this cell, of length tOut - tIn, is searched, so roots in the
    // patch's extension beyond the cell are ignored.
    if (!firstRootWithin(a, b, c, tOut - tIn, s))
        return false;
    t = tIn + s;
    return true;
}
