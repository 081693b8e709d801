#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

/// Visits, in order along a ray, the cells of a regular grid that the ray's
/// stretch [t0, t1] passes through. The grid has nx by nz cells of size
/// sx by sz with its corner at (ox, oz); the ray runs from (px, pz) along
/// (dx, dz) in the ground plane. For every cell, visit(ix, iz, tIn, tOut) is
/// called with the stretch of the ray inside it; a visit that returns true
/// stops the walk. Returns true when a visit stopped it.
template <typename Visit>
bool walkGridCells(double ox, double oz, double sx, double sz, int nx, int nz,
                   double px, double pz, double dx, double dz,
                   double t0, double t1, Visit&& visit)
{
    const double inf = std::numeric_limits<double>::infinity();
    const auto firstCell = [t0](double p, double d, double o, double s, int n) {
        const int i = static_cast<int>(std::floor((p + d * t0 - o) / s));
        return std::clamp(i, 0, n - 1);
    };
    int ix = firstCell(px, dx, ox, sx, nx);
    int iz = firstCell(pz, dz, oz, sz, nz);
    const int stepX = dx > 0 ? 1 : -1;
    const int stepZ = dz > 0 ? 1 : -1;
    // Where the ray crosses the next cell border along each axis.
    const auto nextBorder = [](double p, double d, double o, double s, int i) {
        if (d > 0)
            return (o + (i + 1) * s - p) / d;
        if (d < 0)
            return (o + i * s - p) / d;
        return std::numeric_limits<double>::infinity();
    };
    double tNextX = nextBorder(px, dx, ox, sx, ix);
    double tNextZ = nextBorder(pz, dz, oz, sz, iz);
    const double tDeltaX = dx != 0 ? sx / std::abs(dx) : inf;
    const double tDeltaZ = dz != 0 ? sz / std::abs(dz) : inf;

    double t = t0;
    for (;;) {
        const double tOut = std::max(t, std::min({tNextX, tNextZ, t1}));
        if (visit(ix, iz, t, tOut))
            return true;
        if (tOut >= t1)
            return false;
        if (tNextX < tNextZ) {
            ix += stepX;
            if (ix < 0 || ix >= nx)
                return false;
            tNextX += tDeltaX;
        } else {
            iz += stepZ;
            if (iz < 0 || iz >= nz)
                return false;
            tNextZ += tDeltaZ;
        }
        t = tOut;
    }
}
