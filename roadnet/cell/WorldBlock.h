#pragma once

#include "roadnet/cell/Building.h"
#include "roadnet/cell/CellGenParams.h"
#include "roadnet/cell/LotRing.h"
#include "roadnet/scene/ListView.h"
#include "roadnet/scene/MeshBuilder.h"

#include <OgrePrerequisites.h>
#include <OgreVector.h>

#include <cstddef>
#include <memory>
#include <vector>

class CellBudget;
class LotList;
class CellRandom;
class GeometryArena;
class WorkMeter;

/// One block of a city cell: the area between its roads, with a raised
/// pavement along its edges and its inner area cut into lots, each lot that
/// fronts a road carrying a building. Built completely by its constructor;
/// owned by the cell until the cell's buildings mesh is built, since the mesh
/// builder keeps pointers to the pavement's lists and the buildings' lists.
///
/// Geometry is in world coordinates (y up), single precision. Outlines run
/// counter-clockwise on the ground (x to the right, z up), so that positive
/// widths move their edges inwards.
class WorldBlock
{
public:
    /// Caps of one block's lot subdivision, which bound its time whatever the
    /// parameters: a ring whose cut returns it whole is tried again this many
    /// times at most before it is taken as a lot. A block made without a
    /// cell's budget makes at most MAX_LOTS lots and takes at most
    /// MAX_LOT_PASSES rings from the queue; a cell's block is bounded by the
    /// cell's budget instead, which its blocks share.
    static constexpr unsigned MAX_SPLIT_RETRIES = 8;
    static constexpr unsigned MAX_LOTS = 250000;
    static constexpr unsigned MAX_LOT_PASSES = 8 * MAX_LOTS;

    /// The block on polygon (the block outline at road level). Every random
    /// draw comes from random: one per lot cut tried, then two per building
    /// body, in the order of the lots.
    /// 1. The outline raised by params.pavementHeight is the pavement's outer
    ///    outline; inset by params.pavementWidth it is the inner one (where
    ///    that inset is not sound, the mitred inset, insetPavement). When the
    ///    inner outline has another number of corners, it is grown back
    ///    outwards into the outer one (regrowOuter; a mitred one must stay
    ///    simple and within the block); where that fails the block has no
    ///    pavement, but keeps its lots and buildings.
    /// 2. The pavement (makePavement) in pieces that fit 16-bit indices.
    /// 3. The inner outline must triangulate, if need be after cutting its
    ///    loops (logged as "Polygon Repaired!!"); it gets no surface itself.
    /// 4. The pavement goes to builder under the first "pavement" material of
    ///    the MaterialSet (null when there is none), piece by piece.
    /// 5. The inner outline, every edge fronting a road, is cut into lots
    ///    (subdivideLots); each lot gets a Building, which adds itself to
    ///    builder; failed buildings are deleted. House bodies must stay on
    ///    the block (polygon).
    /// Failure (isFailed, no pavement, lots or buildings, nothing handed to
    /// builder): the pavement inset collapses or turns inside out
    /// (isInsideOut) and nothing is left of the mitred inset, the inner outline cannot be triangulated, or a pavement
    /// value is not finite. builder may be null: the block is made all the
    /// same and hands nothing over.
    /// Every lot, building with a body and ring the subdivision takes up,
    /// the work of the insets and triangulations (the buildings' too), and
    /// the corners of the lot outlines recorded with debug, are taken from
    /// budget, which the cell shares among its blocks (not owned; null:
    /// nothing is counted, the block's own caps hold): once it has no lot or
    /// ring corner left the subdivision stops as at its own caps, once it has
    /// no building left the remaining lots get none, an inset or
    /// triangulation it refuses fails as it would by itself, and outlines it
    /// refuses are not recorded.
    /// The buildings' lists go into arena, which must outlive them (null: an
    /// arena of the block's own).
    WorldBlock(const std::vector<Ogre::Vector3>& polygon, const CellGenParams& params,
               CellRandom& random, MeshBuilder* builder, CellBudget* budget = nullptr,
               GeometryArena* arena = nullptr);
    /// Deletes the buildings.
    virtual ~WorldBlock();

    WorldBlock(const WorldBlock&) = delete;
    WorldBlock& operator=(const WorldBlock&) = delete;

    /// Cuts ring into lots, added to lots (cleared first) in the order they
    /// were finished. A first-in first-out queue starts with ring. For its
    /// front ring R:
    /// - the longest road-facing edge (the first of equal ones, from head),
    ///   when it is not shorter than lotWidth, is cut with limit lotWidth;
    ///   otherwise the longest other edge, when it is not shorter than
    ///   lotDepth, with limit lotDepth; otherwise R is a lot. A size below
    ///   CellGenParams::MIN_LENGTH (or not a number) cuts nothing.
    /// - k = floor(max(length / limit + 1, 2)) (real); one draw u;
    ///   t = floor(k / 2) / k + lotDeviance (u - 0.5) / k; R is split along
    ///   the line through a + t (b - a) at right angles to the edge a-b.
    /// - Pieces that front a road go to the back of the queue; the others are
    ///   dropped. When the split leaves R whole (the line misses or cannot
    ///   cut it), R goes to the back of the queue to be tried with a new draw,
    ///   and becomes a lot after MAX_SPLIT_RETRIES such tries.
    /// With params.debug set, every lot and every dropped piece is recorded
    /// (addLot, while the budget allows). The order is that of the queue and
    /// of the split's pieces: nothing depends on heap addresses. When a cap
    /// is reached (MAX_LOTS, MAX_LOT_PASSES, or the budget's lots or ring
    /// corners) the rings still queued are dropped and the stop is logged
    /// (the budget's once a cell).
    /// The queue is kept from call to call on each thread, its storage with
    /// it (LotQueue).
    void subdivideLots(const LotRing& ring, const CellGenParams& params, CellRandom& random,
                       LotList& lots);

    /// Records the ring's points, from head along the ring, as a lot outline
    /// for the debug drawing. With a budget, only while its lot outline
    /// corners last (CellBudget::takeLotOutline): the city does not depend
    /// on what is recorded.
    void addLot(const LotRing& ring);
    /// The same for count corners in a row.
    void addLot(const LotRing::Node* corners, unsigned count);

    /// Draws every recorded lot outline into object as closed lines of the
    /// material "tz/default" (each point joined to the next, the last to the
    /// first), in line list sections of many outlines (DebugLines). Nothing
    /// for a null object.
    void drawDebug(Ogre::ManualObject* object) const;
    /// Lets the recorded lot outlines go, once drawn.
    void releaseLots();

    /// The block could not be built; the cell deletes it at once.
    bool isFailed() const { return failed; }
    /// The block failed because its pavement inset turned inside out: it
    /// was not sound and nothing was left of the mitred inset (or, grown
    /// outwards, it ran clockwise, turnedInsideOut).
    bool isInsideOut() const { return insideOut; }
    /// How many of its insets (the pavement's, the Industrial footprints')
    /// were not sound and were replaced by the mitred inset.
    unsigned getReplacedInsets() const { return replacedInsets; }
    /// How many of its lots got no body though the body's draws were made
    /// (Building::isBodyWithheld).
    unsigned getWithheldBodies() const { return withheldBodies; }
    const std::vector<Building*>& getBuildings() const { return buildings; }
    /// The recorded lot outlines (only with params.debug), in the order they
    /// were recorded.
    std::size_t getLotCount() const { return lotEnds.size(); }
    ListView<Ogre::Vector3> getLot(std::size_t i) const;
    /// The pavement's pieces: index list p goes with vertex list p.
    const std::vector<MeshBuilder::IndexList>& getPavementIndices() const { return pavementIndices; }
    const std::vector<MeshBuilder::VertexList>& getPavementVertices() const
    {
        return pavementVertices;
    }

private:
    /// What insetPavement made of the pavement's inner outline.
    enum PavementInset
    {
        /// None: the inset failed and nothing is left of the mitred one.
        PAVEMENT_NONE,
        /// The inset was not sound and nothing is left of the mitred one
        /// (or, grown outwards, it runs clockwise): the block fails.
        PAVEMENT_INSIDE_OUT,
        /// The shrinking vertex list's inset.
        PAVEMENT_SHRUNK,
        /// The mitred inset, where the other was not sound or failed.
        PAVEMENT_REPLACED
    };
    /// The pavement's inner outline: outer inset by width into inner (which
    /// holds outer on entry), by the shrinking vertex list where its inset
    /// is sound, otherwise by the mitred inset (repairInset). inner is
    /// empty or partly filled for PAVEMENT_NONE; insideOut is set for
    /// PAVEMENT_INSIDE_OUT.
    PavementInset insetPavement(const std::vector<Ogre::Vector3>& outer, Ogre::Real width,
                                std::vector<Ogre::Vector3>& inner);
    /// Makes the pavement between the two outlines; false, the block
    /// failed, when a value of it is not finite.
    bool addPavement(const std::vector<Ogre::Vector3>& inner, const std::vector<Ogre::Vector3>& outer,
                     const CellGenParams& params);
    /// Grows the inner outline back outwards by width into outer, one point
    /// per inner point, where the growth does not merge corners and, for a
    /// mitred inner outline, is simple and lies within outer (the block's
    /// outline raised to the pavement); false, outer unchanged, otherwise.
    bool regrowOuter(const std::vector<Ogre::Vector3>& inner, Ogre::Real width, bool mitred,
                     std::vector<Ogre::Vector3>& outer);
    /// Whether every pavement value is finite.
    bool pavementIsFinite() const;
    void addPavementToMesh(MeshBuilder& builder) const;
    /// The edge R is cut at (its start corner) and its limit; LotRing::NO_EDGE
    /// when R is a lot.
    static unsigned edgeToCut(const LotRing& ring, const CellGenParams& params,
                              Ogre::Real& lengthSquared, Ogre::Real& limit);
    /// Takes ring as the next lot.
    void takeLot(const LotRing& ring, LotList& lots, bool debug);
    /// The buildings on the lots, in order; outline is the block's, which
    /// house bodies must not leave.
    void addBuildings(const LotList& lots, const CellGenParams& params, CellRandom& random,
                      MeshBuilder* builder, const std::vector<Ogre::Vector3>& outline);
    /// Lists the buildings made, their storage first fitted to them.
    void listBuildings();
    /// The meters of the budget's insets and triangulations; null without a
    /// budget.
    WorkMeter* insetMeter() const;
    WorkMeter* triangulationMeter() const;
    void fail();

    /// The arena of the block's own, when it was given none.
    std::unique_ptr<GeometryArena> ownArena;
    GeometryArena* arena;
    /// The buildings themselves, made in place one after the other in one
    /// allocation; a failed one is taken back at once.
    std::vector<Building> madeBuildings;
    std::vector<Building*> buildings;
    /// The recorded lot outlines: their corners, one outline after the
    /// other, and where each outline ends.
    std::vector<Ogre::Vector3> lotCorners;
    std::vector<std::size_t> lotEnds;
    std::vector<MeshBuilder::IndexList> pavementIndices;
    std::vector<MeshBuilder::VertexList> pavementVertices;
    bool failed = false;
    bool insideOut = false;
    unsigned replacedInsets = 0;
    unsigned withheldBodies = 0;
    CellBudget* budget = nullptr;
};
