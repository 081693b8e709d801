#pragma once

#include "roadnet/cell/CellGenParams.h"
#include "roadnet/geometry/InsetRepair.h"
#include "roadnet/scene/ListView.h"
#include "roadnet/scene/MeshBuilder.h"

#include <OgrePrerequisites.h>
#include <OgreVector.h>

#include <memory>
#include <vector>

class CellBudget;
class CellRandom;
class GridParity;
class GeometryArena;
class MaterialSet;
class WorkMeter;

/// One building on one lot: a prism with a flat roof standing on a footprint
/// derived from the lot, its walls textured with one of the "wall" materials
/// of the MaterialSet, its height drawn at random. Made completely by its
/// constructor; its lists go to the cell's buildings mesh (addToMesh) and must
/// live until that mesh is built.
///
/// Geometry is in world coordinates, single precision; vertices and indices
/// have the MeshBuilder layout (8 floats a vertex; 16-bit indices, 3 a
/// triangle, counted from this building's first vertex): first one roof vertex
/// per footprint point, then four per wall. The lists are written once, into
/// the arena the building is given (its block's or its cell's), or into one
/// of its own.
class Building
{
public:
    /// Number of bodies made since the statistic was last reset: a building
    /// counts once its body is complete (no count for a building without a
    /// body or whose body failed). Reset only by the world document reader.
    static unsigned buildCount;

    /// The building of a lot. roadFacing holds one flag per footprint edge
    /// (flag i for the edge from point i to point i + 1, the last to point 0),
    /// true when that edge fronts a road. By params.type:
    /// - BUILDING_DOWNTOWN: the body stands on the footprint;
    /// - BUILDING_INDUSTRIAL: on the footprint pulled in by 0.1 lotWidth from
    ///   road-facing edges and 0.075 lotWidth from the others (insetFootprint,
    ///   which replaces an inset that is not sound);
    /// - BUILDING_SUBURBIA: on a house body centred in the lot, its long sides
    ///   along the first road-facing edge, 0.84 of the chord through the
    ///   centroid long and 0.32 lotDepth deep; a lot too small for one (less
    ///   than ((1 - lotDeviance) min(lotWidth, lotDepth))^2 / 2 of
    ///   counter-clockwise area), without a centroid, without a road-facing
    ///   edge or crossed fewer than twice by that chord gets no body and no
    ///   draws (and is not failed);
    /// - any other value: no body, no draws.
    /// The footprint is replaced by the one the body stands on (Industrial and
    /// Suburbia).
    /// A footprint that runs clockwise, an Industrial one replaced by the
    /// mitred inset that still has a corner outside its lot (ON_EDGE), and a
    /// house body with a corner outside ground (the even-odd test of its
    /// block's outline, when given) get no body either: the body's two
    /// draws are made all the same, so that the buildings after it stay as
    /// they are (isBodyWithheld; not failed).
    /// Throws Ogre::InvalidParametersException when roadFacing does not have
    /// one flag per footprint point. The lists go into arena, which must
    /// outlive them; null: into an arena of the building's own. The
    /// footprint's inset and the roof's triangulation take their work from
    /// budget's meters (not null; shared by the cell's blocks): refused, the
    /// inset leaves no footprint and the roof fails, as when they fail.
    Building(std::vector<Ogre::Vector3>& footprint, const std::vector<bool>& roadFacing,
             const CellGenParams& params, CellRandom& random, GeometryArena* arena = nullptr,
             CellBudget* budget = nullptr, const GridParity* ground = nullptr);
    ~Building();

    Building(const Building&) = delete;
    Building& operator=(const Building&) = delete;
    /// Moves the building: its lists stay where they are, in the arena.
    Building(Building&&) noexcept;

    /// Makes the body on the footprint. Draws twice, always, in this order:
    /// u1 for the height h = buildingHeight + u1 buildingHeight buildingDeviance,
    /// u2 for the wall material row floor(u2 rows), clamped to the last row.
    /// The roof is at the footprint's lowest point plus h, every wall runs
    /// from that lowest point up to the roof, and its texture repeats a whole
    /// number of times: ceil(wall length / uScale) along and ceil(h / vScale)
    /// up.
    /// Failure (failed set, both lists empty): h is not finite, the footprint
    /// has so many points that the building's vertices would not fit 16-bit
    /// indices, it cannot be triangulated (the roof's triangulation takes its
    /// work from triangulationMeter, when given), or a vertex value is not
    /// finite (a footprint point that is not, or a wall length that
    /// overflows). A building that is not failed has finite geometry.
    void extrude(std::vector<Ogre::Vector3>& footprint, const CellGenParams& params,
                 CellRandom& random, WorkMeter* triangulationMeter = nullptr);

    /// Replaces the footprint by its inset: road-facing edges move in by
    /// roadInset, the others by otherInset; the shrinking vertex list's
    /// inset where it is sound, otherwise the mitred inset of the lot
    /// (repairInset, which tells which). Nothing left of either (or one
    /// meter refused, when given) leaves it empty.
    static InsetRepair insetFootprint(std::vector<Ogre::Vector3>& footprint,
                                      const std::vector<bool>& roadFacing, const Ogre::Real& roadInset,
                                      const Ogre::Real& otherInset, WorkMeter* meter = nullptr);

    /// Hands the lists to builder under the wall material. The builder keeps
    /// pointers to them.
    void addToMesh(MeshBuilder& builder) const;

    /// No usable body could be made; the block deletes the building.
    bool isFailed() const { return failed; }
    /// The lot got no body though its draws were made: its footprint ran
    /// clockwise or reached outside its lot or block.
    bool isBodyWithheld() const { return bodyWithheld; }
    /// The Industrial footprint's inset was not sound and the mitred inset
    /// replaced it.
    bool hasReplacedInset() const { return insetReplaced; }
    ListView<float> getVertices() const { return ListView<float>(vertices, vertexFloats); }
    ListView<Ogre::uint16> getIndices() const { return ListView<Ogre::uint16>(indices, indexCount); }
    /// The wall material; null before a body was tried, and when the wall
    /// category is empty or holds a material the media lack.
    const Ogre::Material* getMaterial() const { return material; }

private:
    /// One row of the wall material table.
    struct WallMaterial
    {
        const Ogre::Material* material;
        Ogre::Real uScale;
        Ogre::Real vScale;
    };

    /// The wall material table: one row per material of the "wall" category,
    /// in category order, with its texture scales (1.0 and 1.0 unless the
    /// material has scaled relief or normal-map textures). Made from the
    /// current MaterialSet and made again whenever the set or its "wall"
    /// category changes; empty without a MaterialSet.
    static const std::vector<WallMaterial>& wallMaterials();

    /// insetFootprint of lot, into footprint (a list apart from lot).
    static InsetRepair insetLot(const std::vector<Ogre::Vector3>& lot, const std::vector<bool>& roadFacing,
                                const Ogre::Real& roadInset, const Ogre::Real& otherInset, WorkMeter* meter,
                                std::vector<Ogre::Vector3>& footprint);
    /// The two draws of a body: the height (into height) and the wall
    /// material row, returned.
    static WallMaterial drawHeightAndWall(const CellGenParams& params, CellRandom& random, Ogre::Real& height);
    /// The draws of a body that is not made.
    void withholdBody(const CellGenParams& params, CellRandom& random);
    /// Whether the Industrial footprint, replaced by the mitred inset of
    /// lot, still has a corner outside the lot or runs clockwise.
    static bool strays(const std::vector<Ogre::Vector3>& footprint, const std::vector<Ogre::Vector3>& lot);
    /// Whether a corner of the house body on lot lies outside ground.
    static bool leaves(const std::vector<Ogre::Vector3>& body, const std::vector<Ogre::Vector3>& lot,
                       const GridParity& ground);
    /// Replaces the footprint by the house body on it; false, the footprint
    /// unchanged, when the lot gets none.
    static bool houseBody(std::vector<Ogre::Vector3>& footprint, const std::vector<bool>& roadFacing,
                          const CellGenParams& params);
    /// Takes the lists of the body on a footprint of that many points, the
    /// roof given by triangles, from the arena.
    void takeLists(size_t points, size_t roofIndices);
    /// Writes the roof's vertices and triangles; returns where the walls' go.
    float* writeRoof(const std::vector<Ogre::Vector3>& footprint, const MeshBuilder::IndexList& triangles,
                     Ogre::Real top);
    void writeWalls(const std::vector<Ogre::Vector3>& footprint, Ogre::Real base, Ogre::Real top,
                    Ogre::Real height, const WallMaterial& wall, float* out);
    void fail();

    bool failed = false;
    bool bodyWithheld = false;
    bool insetReplaced = false;
    /// The arena of the building's own, when it was given none.
    std::unique_ptr<GeometryArena> ownArena;
    GeometryArena* arena;
    float* vertices = nullptr;
    /// Floats of the vertex list (8 a vertex).
    size_t vertexFloats = 0;
    Ogre::uint16* indices = nullptr;
    size_t indexCount = 0;
    const Ogre::Material* material = nullptr;
};
