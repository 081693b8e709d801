#pragma once

#include "document/WorldRecord.h"

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class TiXmlElement;

/// Reads a world document into a WorldRecord and checks, before anything is
/// built from it, everything the world would stumble on. A document that
/// fails is refused as a whole with one sentence for the user; references
/// the world cannot use are left out, each with a sentence of its own.
///
/// Refused (false, the record untouched, getError says why):
/// - a file that cannot be read, is not a regular file, is empty, is larger
///   than MAX_FILE_SIZE, is not XML of the plain kind world documents are
///   (checkXmlShape: binary data, a truncated text, elements nested deeper
///   than MAX_DEPTH, ...), or whose root element is not WorldDocument;
/// - more than MAX_JUNCTIONS junctions, MAX_ROADS edge elements or MAX_CELLS
///   cell elements;
/// - a number that is not finite in single precision ("nan", "inf", 1e39)
///   or an integer outside int, wherever the reader reads it;
/// - a junction, camera position or camera node position with a coordinate
///   beyond MAX_COORDINATE;
/// - a road width beyond MAX_ROAD_WIDTH either way (readRoadGenParams);
/// - a terrain value that terrainValueProblem refuses.
///
/// Left out (a sentence in getWarnings each, in document order):
/// - a second junction with the same id: it is kept, but every reference
///   goes to the first;
/// - a road with an end no junction carries, from a junction to itself, or
///   between two junctions another road already joins (in either direction);
/// - a cell whose cycle names a junction no junction carries, holds fewer
///   than three junctions or one junction twice, runs between two junctions
///   no road joins, or goes through the same junctions in the same cyclic
///   order as an earlier cell (in either direction, from any start);
/// - a filament whose junctions no road joins, that is a boundary road of
///   its cell, or that the cell lists already.
///
/// Kept with a sentence: a cell whose parameters CellGenParams::canGenerate
/// refuses; the values stay as stored (so saving writes them again) and the
/// cell grows nothing from them.
///
/// Read as XML 1.0 in UTF-8 (readableDocumentText): a byte that is not UTF-8
/// reads as a Latin-1 character and a character XML 1.0 cannot hold as
/// U+FFFD, each changed line with a sentence in getWarnings.
///
/// Read leniently, as the format says: ids are compared as text; a missing
/// camera, terrain, graph or cells element (or a camera whose id is not
/// "edit_cam") leaves that part empty; an unreadable coordinate reads as 0
/// (the camera orientation's w as 1); a zero camera orientation becomes the
/// identity, any other is normalised; an element named cells inside graph
/// ends the graph; the lists of camera, graph, cells, a terrain group and
/// genparams are read only when their first child node is an element.
class WorldDocumentReader
{
public:
    static constexpr std::size_t MAX_FILE_SIZE = std::size_t(64) << 20;
    static constexpr unsigned MAX_DEPTH = 32;
    /// Elements, comments and texts together.
    static constexpr std::size_t MAX_NODES = 1000000;
    static constexpr std::size_t MAX_ATTRIBUTES = 1500000;
    static constexpr unsigned MAX_ELEMENT_ATTRIBUTES = 16;
    static constexpr std::size_t MAX_JUNCTIONS = 10000;
    static constexpr std::size_t MAX_ROADS = 30000;
    static constexpr std::size_t MAX_CELLS = 20000;
    /// Metres from the origin along any axis.
    static constexpr Ogre::Real MAX_COORDINATE = 1e6f;

    /// Every road starts as a copy of roadDefaults and every cell as a copy
    /// of cellDefaults; fields the document does not carry keep those values.
    WorldDocumentReader(const RoadGenParams& roadDefaults, const CellGenParams& cellDefaults);

    /// Reads the document stored at path (forward slashes). Only a regular
    /// file is opened, without waiting: a FIFO or a device is refused unread.
    bool readFile(const std::string& path, WorldRecord& world);
    /// Reads text as the document stored at documentPath, the folder that
    /// "./" image names in the terrain refer to.
    bool readText(const std::string& text, const std::string& documentPath, WorldRecord& world);

    /// Why the last read refused its document; empty after a success.
    const std::string& getError() const { return error; }
    /// What the last read left out or could not generate, one sentence each.
    const std::vector<std::string>& getWarnings() const { return warnings; }

private:
    /// Throws DocumentError; else world holds what root describes.
    void readRoot(const TiXmlElement& root, const std::string& documentPath, WorldRecord& world);
    void readCamera(const TiXmlElement& camera, WorldRecord::Camera& record) const;
    void readTerrain(const TiXmlElement& terrain, const std::string& documentPath,
                     std::vector<WorldRecord::TerrainGroup>& record) const;

    // The road graph and the cells (WorldDocumentGraph.cpp).
    void readGraph(const TiXmlElement& graph, WorldRecord& world);
    void readJunction(const TiXmlElement& node, WorldRecord& world);
    void readRoads(WorldRecord& world);
    void readCells(const TiXmlElement& cells, WorldRecord& world);
    void readCell(const TiXmlElement& cell, WorldRecord& world);
    /// False, with a warning, when the cycle cannot bound a cell.
    bool readCycle(const TiXmlElement& cell, std::vector<std::size_t>& cycle);
    bool isUsableCycle(const TiXmlElement& cell, const std::vector<std::size_t>& cycle);
    /// Needs the record's cycle.
    void readFilaments(const TiXmlElement& cell, WorldRecord::Cell& record);
    /// Appends the road joining each junction of cycle to the next (the
    /// last to the first) to roads; false when a pair has none.
    bool findBoundaryRoads(const std::vector<std::size_t>& cycle, std::vector<std::size_t>& roads) const;
    /// The junction registered under the id, or false.
    bool findJunction(const std::string& id, std::size_t& junction) const;
    /// The road joining a and b in either direction, or false.
    bool findRoad(std::size_t a, std::size_t b, std::size_t& road) const;
    void warn(const TiXmlElement& element, const std::string& what);

    RoadGenParams roadDefaults;
    CellGenParams cellDefaults;
    std::string error;
    std::vector<std::string> warnings;

    // State of one read.

    /// An edge element waiting for every junction to exist.
    struct PendingRoad
    {
        std::string source;
        std::string target;
        const TiXmlElement* edge;
    };
    /// Junction by id text; the first junction with an id keeps it.
    std::map<std::string, std::size_t> junctionIds;
    std::vector<PendingRoad> pendingRoads;
    /// Road by its two junctions, the smaller index first.
    std::map<std::pair<std::size_t, std::size_t>, std::size_t> roadsByEnds;
    /// The cycles of the cells read so far, each from its smallest junction
    /// in the direction whose next junction is smaller.
    std::set<std::vector<std::size_t>> cellCycles;
};
