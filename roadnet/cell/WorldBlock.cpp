#include "roadnet/cell/WorldBlock.h"

#include "roadnet/cell/Building.h"
#include "roadnet/cell/CellBudget.h"
#include "roadnet/cell/CellRandom.h"
#include "roadnet/cell/LotList.h"
#include "roadnet/cell/LotQueue.h"
#include "roadnet/cell/Pavement.h"
#include "roadnet/geometry/GridParity.h"
#include "roadnet/geometry/InsetRepair.h"
#include "roadnet/geometry/InsideOut.h"
#include "roadnet/geometry/PointAlong.h"
#include "roadnet/geometry/PolygonInset.h"
#include "roadnet/geometry/SoundInset.h"
#include "roadnet/geometry/Triangulation.h"
#include "roadnet/scene/DebugLines.h"
#include "roadnet/scene/GeometryArena.h"
#include "roadnet/scene/MaterialSet.h"

#include <OgreLogManager.h>
#include <OgreManualObject.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
void logLine(const std::string& message)
{
    if (Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr())
        log->logMessage(message);
}

/// The first material of the "pavement" category; null without one.
const Ogre::Material* pavementMaterial()
{
    const MaterialSet* set = MaterialSet::getSingletonPtr();
    if (!set)
        return nullptr;
    const auto category = set->getCategories().find("pavement");
    if (category == set->getCategories().end() || category->second.empty())
        return nullptr;
    return category->second.front();
}

std::vector<Ogre::Vector3> raised(const std::vector<Ogre::Vector3>& polygon, Ogre::Real height)
{
    std::vector<Ogre::Vector3> result;
    result.reserve(polygon.size());
    for (const Ogre::Vector3& p : polygon)
        result.push_back(p + Ogre::Vector3(0, height, 0));
    return result;
}

/// Chunks of the arena of a block's own: a block alone holds few buildings.
constexpr size_t ownChunkBytes = 16 * 1024;

/// floor(x) for x >= 0 or not a number, without the library's general
/// rounding: below 2^23 a float's integer part fits an int and converts back
/// exactly; from there on (and for infinity or not a number) x is its own
/// floor.
Ogre::Real floorOfPositive(Ogre::Real x)
{
    return x < 0x1p23f ? Ogre::Real(int(x)) : x;
}

/// Whether an edge at least size long may be cut down to size: sizes below
/// half a metre, or not a number, would cut without end.
bool cuttable(Ogre::Real size)
{
    return size >= CellGenParams::MIN_LENGTH;
}
} // namespace

WorldBlock::WorldBlock(const std::vector<Ogre::Vector3>& polygon, const CellGenParams& params,
                       CellRandom& random, MeshBuilder* builder, CellBudget* budget, GeometryArena* arena)
    : ownArena(arena ? nullptr : std::make_unique<GeometryArena>(ownChunkBytes)),
      arena(arena ? arena : ownArena.get()),
      budget(budget)
{
    std::vector<Ogre::Vector3> outer = raised(polygon, params.pavementHeight);
    std::vector<Ogre::Vector3> inner = outer;
    const PavementInset pavement = insetPavement(outer, params.pavementWidth, inner);
    if (pavement == PAVEMENT_INSIDE_OUT)
    {
        fail();
        return;
    }
    // Without an inner outline the block fails below; without an outer one
    // to match it, it has no pavement but keeps its lots and buildings.
    if (pavement != PAVEMENT_NONE
        && (inner.size() == outer.size()
            || regrowOuter(inner, params.pavementWidth, pavement == PAVEMENT_REPLACED, outer))
        && !addPavement(inner, outer, params))
        return;

    // The area inside the pavement gets no surface; it only has to be sound.
    // Its triangles, unused, go into a list kept from block to block.
    thread_local std::vector<int> scratch;
    scratch.clear();
    if (!triangulatePolygon(inner, scratch, triangulationMeter()))
    {
        if (!repairPolygon(inner, 100, triangulationMeter()))
        {
            fail();
            return;
        }
        logLine("Polygon Repaired!!");
    }
    if (builder)
        addPavementToMesh(*builder);

    // Kept from block to block, with their storage.
    thread_local LotRing outline;
    thread_local LotList lots;
    outline.assign(inner, true);
    subdivideLots(outline, params, random, lots);
    addBuildings(lots, params, random, builder, polygon);
}

WorldBlock::PavementInset WorldBlock::insetPavement(const std::vector<Ogre::Vector3>& outer, Ogre::Real width,
                                                   std::vector<Ogre::Vector3>& inner)
{
    const bool shrunk = insetPolygon(width, inner, insetMeter());
    // Kept from block to block.
    thread_local std::vector<Ogre::Real> widths;
    widths.assign(outer.size(), width);
    switch (repairInset(widths, outer, inner, insetMeter()))
    {
    case INSET_REPLACED:
        ++replacedInsets;
        return PAVEMENT_REPLACED;
    case INSET_EMPTY:
        // Not sound, and nothing left of the mitred inset either.
        insideOut = shrunk;
        return shrunk ? PAVEMENT_INSIDE_OUT : PAVEMENT_NONE;
    case INSET_KEPT:
        break;
    }
    // A sound inset runs counter-clockwise; one grown outwards is judged by
    // its turn alone.
    insideOut = shrunk && turnedInsideOut(inner, outlineArea(outer), false);
    if (insideOut)
        return PAVEMENT_INSIDE_OUT;
    return shrunk ? PAVEMENT_SHRUNK : PAVEMENT_NONE;
}

WorldBlock::~WorldBlock() = default;

bool WorldBlock::regrowOuter(const std::vector<Ogre::Vector3>& inner, Ogre::Real width, bool mitred,
                             std::vector<Ogre::Vector3>& outer)
{
    std::vector<Ogre::Vector3> outline = inner;
    if (!insetPolygon(-width, outline, insetMeter()) || outline.size() != inner.size())
        return false;
    // The shrinking list's own inset grows back as it does; a mitred one
    // must grow back into the block.
    if (mitred && (!ringIsSimple(outline) || !ringLiesWithin(outline, outer)))
        return false;
    outer.swap(outline);
    return true;
}

bool WorldBlock::addPavement(const std::vector<Ogre::Vector3>& inner, const std::vector<Ogre::Vector3>& outer,
                             const CellGenParams& params)
{
    makePavement(inner, outer, params.pavementWidth, params.pavementHeight, pavementVertices, pavementIndices);
    if (pavementIsFinite())
        return true;
    fail();
    return false;
}

bool WorldBlock::pavementIsFinite() const
{
    return std::all_of(pavementVertices.begin(), pavementVertices.end(),
                       [](const MeshBuilder::VertexList& piece) {
                           return std::all_of(piece.begin(), piece.end(),
                                              [](float f) { return std::isfinite(f); });
                       });
}

void WorldBlock::addPavementToMesh(MeshBuilder& builder) const
{
    const Ogre::Material* material = pavementMaterial();
    for (size_t piece = 0; piece < pavementVertices.size(); ++piece)
        builder.addGeometry(material, &pavementVertices[piece], &pavementIndices[piece]);
}

void WorldBlock::addBuildings(const LotList& lots, const CellGenParams& params, CellRandom& random,
                              MeshBuilder* builder, const std::vector<Ogre::Vector3>& outline)
{
    // The house bodies must stay on the block.
    thread_local GridParity ground;
    const bool houses = params.type == CellGenParams::BUILDING_SUBURBIA;
    if (houses)
        ground.assign(outline);
    // Filled anew for every lot.
    thread_local std::vector<Ogre::Vector3> footprint;
    thread_local std::vector<bool> flags;
    // Room for a building on every lot: no building moves while the loop
    // hands their lists to the builder.
    madeBuildings.reserve(lots.size());
    for (size_t i = 0; i < lots.size(); ++i)
    {
        if (budget && !budget->hasBuilding())
            break;
        lots.getPoints(i, footprint);
        lots.getRoadFacing(i, flags);
        Building& building =
            madeBuildings.emplace_back(footprint, flags, params, random, arena, budget, houses ? &ground : nullptr);
        replacedInsets += building.hasReplacedInset();
        withheldBodies += building.isBodyWithheld();
        if (building.isFailed())
        {
            madeBuildings.pop_back();
            continue;
        }
        if (budget && !building.getVertices().empty())
            budget->takeBuilding();
        if (builder)
            building.addToMesh(*builder);
    }
    listBuildings();
}

void WorldBlock::listBuildings()
{
    // Lots that failed, or came after the budget was spent, left room unused:
    // given back when it is more than an eighth. The buildings move, their
    // lists (which the builder holds) do not.
    if (madeBuildings.capacity() - madeBuildings.size() > madeBuildings.size() / 8)
        madeBuildings.shrink_to_fit();
    buildings.reserve(madeBuildings.size());
    for (Building& building : madeBuildings)
        buildings.push_back(&building);
}

namespace
{
/// The pieces of a block's cuts: those that front a road join the back of the
/// queue, the others are dropped, recorded by the block when it debugs.
class QueuedPieces final : public LotRing::PieceSink
{
public:
    QueuedPieces(LotQueue& queue, WorldBlock* debugBlock) : queue(queue), debugBlock(debugBlock) {}

    LotRing::Node* startPiece(unsigned size) override
    {
        piece = queue.startPush(size);
        pieceSize = size;
        return piece;
    }
    void endPiece(bool frontsRoad) override
    {
        if (frontsRoad)
            queue.endPush(0);
        else if (debugBlock)
            debugBlock->addLot(piece, pieceSize);
    }

private:
    LotQueue& queue;
    WorldBlock* debugBlock;
    LotRing::Node* piece = nullptr;
    unsigned pieceSize = 0;
};
} // namespace

void WorldBlock::subdivideLots(const LotRing& ring, const CellGenParams& params,
                               CellRandom& random, LotList& lots)
{
    // Kept from block to block with their storage.
    thread_local LotQueue queue;
    thread_local LotRing r;
    queue.clear();
    queue.push(ring, 0);
    lots.clear();
    QueuedPieces pieces(queue, params.debug ? this : nullptr);
    unsigned passes = 0;
    while (!queue.empty())
    {
        if (budget)
        {
            if (!budget->hasLot() || !budget->takeLotRing(queue.frontCount()))
                break;
        }
        else if (lots.size() >= MAX_LOTS || passes >= MAX_LOT_PASSES)
        {
            logLine("WorldBlock: lot subdivision stopped at " + std::to_string(lots.size())
                    + " lots after " + std::to_string(passes) + " cuts");
            break;
        }
        ++passes;
        // The front ring is cut from a copy: its pieces join the same queue.
        const unsigned retries = queue.frontRetries();
        r.assign(queue.frontCorners(), queue.frontCount());
        queue.pop();

        Ogre::Real lengthSquared = 0;
        Ogre::Real limit = 0;
        const unsigned edge = edgeToCut(r, params, lengthSquared, limit);
        if (edge == LotRing::NO_EDGE || retries >= MAX_SPLIT_RETRIES)
        {
            takeLot(r, lots, params.debug);
            continue;
        }

        // k stays real: floor(k / 2) / k in integers would always be 0.
        const Ogre::Real k =
            floorOfPositive(std::max(std::sqrt(lengthSquared) / limit + 1.0f, 2.0f));
        const Ogre::Real u = random.draw();
        const Ogre::Real t = floorOfPositive(k / 2) / k + params.lotDeviance * (u - 0.5f) / k;
        const Ogre::Vector3& a = r.getNodes()[edge].point;
        const Ogre::Vector3& b = r.getNodes()[edge + 1 < r.getCount() ? edge + 1 : 0].point;
        const Ogre::Vector3 p = pointAlong(a, b, t);
        // p + (-(b - a).z, 0, (b - a).x), written out as pointAlong is.
        const Ogre::Vector3 q(p.x + -(b.z - a.z), p.y + 0.0f, p.z + (b.x - a.x));

        if (r.split(p, q, pieces) == 0)
            queue.push(r, retries + 1);
    }
}

void WorldBlock::takeLot(const LotRing& ring, LotList& lots, bool debug)
{
    if (debug)
        addLot(ring);
    if (budget)
        budget->takeLot();
    lots.add(ring);
}

unsigned WorldBlock::edgeToCut(const LotRing& ring, const CellGenParams& params,
                               Ogre::Real& lengthSquared, Ogre::Real& limit)
{
    unsigned edge = ring.getLongestEdge(true, lengthSquared);
    if (edge != LotRing::NO_EDGE && cuttable(params.lotWidth)
        && lengthSquared >= params.lotWidth * params.lotWidth)
    {
        limit = params.lotWidth;
        return edge;
    }
    edge = ring.getLongestEdge(false, lengthSquared);
    if (edge != LotRing::NO_EDGE && cuttable(params.lotDepth)
        && lengthSquared >= params.lotDepth * params.lotDepth)
    {
        limit = params.lotDepth;
        return edge;
    }
    return LotRing::NO_EDGE;
}

void WorldBlock::addLot(const LotRing& ring)
{
    addLot(ring.getNodes(), ring.getCount());
}

void WorldBlock::addLot(const LotRing::Node* corners, unsigned count)
{
    if (budget && !budget->takeLotOutline(count))
        return;
    for (unsigned i = 0; i < count; ++i)
        lotCorners.push_back(corners[i].point);
    lotEnds.push_back(lotCorners.size());
}

ListView<Ogre::Vector3> WorldBlock::getLot(std::size_t i) const
{
    const std::size_t start = i > 0 ? lotEnds[i - 1] : 0;
    return ListView<Ogre::Vector3>(lotCorners.data() + start, lotEnds[i] - start);
}

void WorldBlock::drawDebug(Ogre::ManualObject* object) const
{
    if (!object)
        return;
    DebugLines lines(*object, "tz/default");
    for (std::size_t i = 0; i < getLotCount(); ++i)
        lines.addClosed(getLot(i).data(), getLot(i).size());
    lines.flush();
}

void WorldBlock::releaseLots()
{
    std::vector<Ogre::Vector3>().swap(lotCorners);
    std::vector<std::size_t>().swap(lotEnds);
}

WorkMeter* WorldBlock::insetMeter() const
{
    return budget ? &budget->insetMeter() : nullptr;
}

WorkMeter* WorldBlock::triangulationMeter() const
{
    return budget ? &budget->triangulationMeter() : nullptr;
}

void WorldBlock::fail()
{
    failed = true;
    pavementIndices.clear();
    pavementVertices.clear();
}
