#pragma once

#include <OgrePrerequisites.h>

#include <string>

/// The generation parameters of one city cell: a plain record copied by
/// value. Every length is in metres; every Real is single precision (a
/// constant such as 2.1 is the float nearest to it).
///
/// The record holds 74 bytes of fields followed by padding: compare records
/// with operator==, never byte by byte.
struct CellGenParams
{
    /// Building type, one of BuildingType; any other value builds no bodies.
    int type;
    /// Seed of the cell's random generators; any value, 0 included.
    int seed;
    /// Nominal length of a grown secondary road segment.
    Ogre::Real segmentSize;
    /// Relative spread of the segment length: lengths run from
    /// segmentSize (1 - segmentDeviance / 2) up to segmentSize (1 + segmentDeviance / 2).
    Ogre::Real segmentDeviance;
    /// Number of growth directions tried at every grown node.
    unsigned degree;
    /// Spread of the growth directions, as a share of the angle between them.
    Ogre::Real degreeDeviance;
    /// Length factor of the second and fourth direction when degree is 4.
    Ogre::Real aspect;
    /// Snap radius of every new secondary segment.
    Ogre::Real snapSize;
    /// Nominal building height.
    Ogre::Real buildingHeight;
    /// Relative spread of the building height (heights run from
    /// buildingHeight up to buildingHeight (1 + buildingDeviance)).
    Ogre::Real buildingDeviance;
    /// Width of every secondary road, from its centre line to each edge.
    Ogre::Real roadWidth;
    /// Growth stops once this many roads were grown; 0 means no limit.
    /// Not stored in the world document.
    unsigned roadLimit;
    /// Below 1 growth starts from half the boundary roads instead of one;
    /// the probability with which a grown segment joins a road it meets.
    Ogre::Real connectivity;
    /// Width of the pavement along every block edge.
    Ogre::Real pavementWidth;
    /// Height of the pavement, and of the lots, above the road surface.
    Ogre::Real pavementHeight;
    /// Target lot frontage along a road.
    Ogre::Real lotWidth;
    /// Target lot depth.
    Ogre::Real lotDepth;
    /// Spread of the lot cut positions.
    Ogre::Real lotDeviance;
    /// Build the cell's debug drawing.
    bool debug;
    /// While set, roadLimit is ignored.
    bool mcbdebug;

    /// The building types.
    enum BuildingType : int
    {
        /// The building stands on the whole lot.
        BUILDING_DOWNTOWN = 0,
        /// On the lot pulled back from its edges.
        BUILDING_INDUSTRIAL = 1,
        /// A house body centred in the lot.
        BUILDING_SUBURBIA = 2
    };

    /// The presets, by index.
    enum Preset : unsigned
    {
        MANHATTAN = 0,
        INDUSTRIAL = 1,
        SUBURBIA = 2,
        PRESET_COUNT = 3
    };

    /// The preset of that index; constant for the life of the process. The
    /// default record every new cell copies starts as a copy of MANHATTAN.
    /// Throws Ogre::InvalidParametersException for an index of PRESET_COUNT
    /// or more.
    static const CellGenParams& preset(unsigned index);
    /// The preset's name as the user sees it: "Manhattan", "Industrial" or
    /// "Suburbia". Throws as preset() does.
    static const std::string& presetName(unsigned index);

    /// The bounds of canGenerate: the shortest snap radius, lot side and
    /// drawn segment in metres, the largest magnitude of any Real field, the
    /// largest number of growth directions.
    static constexpr Ogre::Real MIN_LENGTH = 0.5f;
    static constexpr Ogre::Real MAX_MAGNITUDE = 1e6f;
    static constexpr unsigned MAX_DEGREE = 360;
    /// |lotDeviance| lies below this.
    static constexpr Ogre::Real MAX_LOT_DEVIANCE = 2.0f;

    /// The values a Real field may hold by itself under canGenerate, which
    /// also bounds segmentSize, segmentDeviance, aspect and degree together
    /// (shortestSegment).
    struct Range
    {
        Ogre::Real low;
        Ogre::Real high;
        /// Whether low and high themselves lie outside.
        bool open;

        /// False for NaN.
        bool contains(Ogre::Real value) const;
    };
    /// The range of a Real field of the record.
    static Range range(Ogre::Real CellGenParams::*field);

    /// The shortest segment growth can draw: segmentSize (1 - |segmentDeviance| / 2),
    /// times aspect when degree is 4 and aspect is below 1. canGenerate wants
    /// at least MIN_LENGTH.
    Ogre::Real shortestSegment() const;

    /// Whether a cell can be generated from this record in bounded time and
    /// with finite geometry: the one test the update, the document reader and
    /// the cell page apply. When false and problem is not null, *problem is
    /// set to a sentence naming the first offending field by its document
    /// name; it is left untouched otherwise. False when:
    /// - a Real field is not finite or its magnitude exceeds MAX_MAGNITUDE;
    /// - snapSize, lotWidth or lotDepth is below MIN_LENGTH (a snap radius of
    ///   0 lets growth run on for ever, a tiny lot makes the lot count explode);
    /// - the shortest segment growth can draw (segmentSize (1 - |segmentDeviance| / 2),
    ///   times aspect when degree is 4 and aspect is below 1) is below MIN_LENGTH;
    /// - degree exceeds MAX_DEGREE;
    /// - |lotDeviance| is 2 or more (a lot cut could then fall outside the edge
    ///   it is meant to cut).
    /// Every other value (type, seed, roadLimit, the flags, negative widths,
    /// any connectivity) is accepted: generation ends with it.
    bool canGenerate(std::string* problem = nullptr) const;
};

/// Field by field (Reals by value: 0.0 equals -0.0, a NaN field makes the
/// records unequal).
bool operator==(const CellGenParams& a, const CellGenParams& b);
bool operator!=(const CellGenParams& a, const CellGenParams& b);
