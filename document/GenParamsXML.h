#pragma once

#include "roadnet/cell/CellGenParams.h"
#include "world/RoadGenParams.h"

class TiXmlElement;

// The generation parameters of roads and cells in a world document: one
// child element per field, named after it, with the value in its "value"
// attribute.

/// Appends the seven road fields to genparams in document order: algorithm
/// (integer), sampleSize, segmentDrawSize, sampleDeviance, roadWidth
/// (reals), numOfSamples (integer), debug (integer 0 or 1).
void writeRoadGenParams(TiXmlElement* genparams, const RoadGenParams& params);

/// Appends the nineteen cell fields to genparams in document order: seed,
/// type, segmentSize, segmentDeviance, degree (an integer; the unsigned
/// field as int), degreeDeviance, aspect, snapSize, roadWidth,
/// buildingHeight, buildingDeviance, connectivity, pavementWidth,
/// pavementHeight, lotWidth, lotDepth, lotDeviance, then the flags debug and
/// mcbdebug as reals (1.000000 or 0.000000). roadLimit is not written.
void writeCellGenParams(TiXmlElement* genparams, const CellGenParams& params);

/// The widest road a document may hold, either way, in metres: as far as
/// any value of a cell's record may reach.
constexpr float MAX_ROAD_WIDTH = CellGenParams::MAX_MAGNITUDE;

/// Reads the listed children of genparams (see firstListed) by name, in
/// any order; other names are skipped. A readable value is stored; a child
/// whose value is absent or unreadable leaves its field as it is, except
/// sampleDeviance (set to 0) and numOfSamples (set to 1). numOfSamples keeps
/// the low 16 bits of the integer; debug is set by the integer 1 and cleared
/// by any other. Throws DocumentError for a number out of range, and for a
/// roadWidth whose magnitude exceeds MAX_ROAD_WIDTH.
void readRoadGenParams(const TiXmlElement& genparams, RoadGenParams& params);

/// As readRoadGenParams for the cell fields: an unreadable value leaves its
/// field as it is; degree takes the integer as unsigned; debug and mcbdebug
/// are set by an integer other than 0 (1.000000 reads as 1). roadLimit is
/// not read.
void readCellGenParams(const TiXmlElement& genparams, CellGenParams& params);
