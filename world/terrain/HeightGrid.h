#pragma once

#include <OgrePrerequisites.h>
#include <OgreRay.h>
#include <OgreVector.h>

#include <vector>

/// The terrain surface as a regular grid of heights over the page
/// [0, extentX] x [0, extentZ]. Grid point (column c, row r) lies at
/// x = c * extentX / (columns - 1), z = r * extentZ / (rows - 1). Between the
/// grid points the surface is the bilinear blend of a cell's four corner
/// heights; height queries and ray intersections both answer on that surface.
class HeightGrid
{
public:
    /// heights holds columns * rows values, row by row (row 0 at z = 0).
    /// Needs at least two columns and two rows and positive extents.
    HeightGrid(int columns, int rows, std::vector<float> heights,
               Ogre::Real extentX, Ogre::Real extentZ);

    int getColumns() const { return columns; }
    int getRows() const { return rows; }
    Ogre::Real getExtentX() const { return extentX; }
    Ogre::Real getExtentZ() const { return extentZ; }
    Ogre::Real getMinHeight() const { return minHeight; }
    Ogre::Real getMaxHeight() const { return maxHeight; }

    /// Height of grid point (column, row).
    float getGridHeight(int column, int row) const { return heights[row * columns + column]; }

    /// Height of the surface at ground point (x, z): true and y set when the
    /// point lies on the page (its border included), false and y untouched
    /// otherwise.
    bool getHeight(Ogre::Real x, Ogre::Real z, Ogre::Real& y) const;

    /// Where the ray first meets the surface, from either side, at or after
    /// its origin: true with the ray parameter (in units of the ray's
    /// direction) and the point; false and both untouched when it misses.
    bool intersect(const Ogre::Ray& ray, Ogre::Real& distance, Ogre::Vector3& point) const;

private:
    /// Cells per side of a block, the coarse level of the ray walk.
    static constexpr int blockCells = 8;

    struct Range
    {
        float low;
        float high;
    };

    void findRanges();
    bool intersectVertical(const Ogre::Ray& ray, Ogre::Real& distance, Ogre::Vector3& point) const;
    bool clipToPage(const double origin[3], const double direction[3], double& t0, double& t1) const;
    bool intersectBlock(int blockX, int blockZ, const double origin[3], const double direction[3],
                        double tIn, double tOut, double& t) const;
    bool intersectCell(int column, int row, const double origin[3], const double direction[3],
                       double tIn, double tOut, double& t) const;

    int columns;
    int rows;
    std::vector<float> heights;
    Ogre::Real extentX;
    Ogre::Real extentZ;
    Ogre::Real cellX;
    Ogre::Real cellZ;
    Ogre::Real minHeight = 0;
    Ogre::Real maxHeight = 0;
    int blocksX;
    int blocksZ;
    /// Lowest and highest height of each block, row by row.
    std::vector<Range> blockRanges;
};
