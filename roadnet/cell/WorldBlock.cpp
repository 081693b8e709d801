#include "roadnet/cell/WorldBlock.h"

#include "roadnet/cell/Building.h"
#include "roadnet/cell/CellBudget.h"
#include "roadnet/cell/CellRandom.h"
#include "roadnet/cell/Pavement.h"
#include "roadnet/geometry/PolygonInset.h"
#include "roadnet/geometry/Triangulation.h"
#include "roadnet/scene/GeometryArena.h"
#include "roadnet/scene/MaterialSet.h"

#include <OgreLogManager.h>
#include <OgreManualObject.h>

#include <algorithm>
#include <cmath>
#include <deque>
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
    // A failed inset leaves no inner outline to triangulate: the block fails below.
    if (insetPolygon(params.pavementWidth, inner))
    {
        if (inner.size() != outer.size() && !regrowOuter(inner, params.pavementWidth, outer))
            return;
        makePavement(inner, outer, params.pavementWidth, params.pavementHeight, pavementVertices,
                     pavementIndices);
        if (!pavementIsFinite())
        {
            fail();
            return;
        }
    }

    // The area inside the pavement gets no surface; it only has to be sound.
    std::vector<int> scratch;
    if (!triangulatePolygon(inner, scratch))
    {
        if (!repairPolygon(inner, 100))
        {
            fail();
            return;
        }
        logLine("Polygon Repaired!!");
    }
    if (builder)
        addPavementToMesh(*builder);

    addBuildings(subdivideLots(new LotRing(inner, true), params, random), params, random, builder);
}

WorldBlock::~WorldBlock()
{
    for (Building* building : buildings)
        delete building;
}

bool WorldBlock::regrowOuter(const std::vector<Ogre::Vector3>& inner, Ogre::Real width,
                             std::vector<Ogre::Vector3>& outer)
{
    std::vector<Ogre::Vector3> outline = inner;
    if (!insetPolygon(-width, outline))
        return false;
    if (outline.size() != inner.size())
    {
        fail();
        return false;
    }
    outer.swap(outline);
    return true;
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

void WorldBlock::addBuildings(const std::vector<LotRing*>& lotRings, const CellGenParams& params,
                              CellRandom& random, MeshBuilder* builder)
{
    std::vector<std::unique_ptr<LotRing>> owned(lotRings.begin(), lotRings.end());
    // Filled anew for every lot.
    std::vector<Ogre::Vector3> footprint;
    std::vector<bool> flags;
    for (std::unique_ptr<LotRing>& lot : owned)
    {
        if (budget && !budget->takeBuilding())
            break;
        lot->getPoints(footprint);
        lot->getRoadFacing(flags);
        lot.reset();
        auto building = std::make_unique<Building>(footprint, flags, params, random, arena);
        if (building->isFailed())
            continue;
        if (builder)
            building->addToMesh(*builder);
        buildings.push_back(building.release());
    }
}

std::vector<LotRing*> WorldBlock::subdivideLots(LotRing* ring, const CellGenParams& params,
                                                CellRandom& random)
{
    std::deque<QueuedRing> queue{{ring, 0}};
    std::vector<LotRing*> lotRings;
    unsigned passes = 0;
    while (!queue.empty())
    {
        if (budget && !budget->hasLot())
        {
            for (const QueuedRing& queued : queue)
                delete queued.ring;
            break;
        }
        if (lotRings.size() >= MAX_LOTS || passes >= MAX_LOT_PASSES)
        {
            logLine("WorldBlock: lot subdivision stopped at " + std::to_string(lotRings.size())
                    + " lots after " + std::to_string(passes) + " cuts");
            for (const QueuedRing& queued : queue)
                delete queued.ring;
            break;
        }
        ++passes;
        const QueuedRing front = queue.front();
        queue.pop_front();
        LotRing* r = front.ring;

        Ogre::Real lengthSquared = 0;
        Ogre::Real limit = 0;
        const LotRing::Node* node = edgeToCut(*r, params, lengthSquared, limit);
        if (!node || front.retries >= MAX_SPLIT_RETRIES)
        {
            if (params.debug)
                addLot(*r);
            // Its buildings read it once all lots are cut, in this order.
            r->gather();
            if (budget)
                budget->takeLot();
            lotRings.push_back(r);
            continue;
        }

        // k stays real: floor(k / 2) / k in integers would always be 0.
        const Ogre::Real k =
            std::floor(std::max(std::sqrt(lengthSquared) / limit + 1.0f, 2.0f));
        const Ogre::Real u = random.draw();
        const Ogre::Real t = std::floor(k / 2) / k + params.lotDeviance * (u - 0.5f) / k;
        const Ogre::Vector3& a = node->point;
        const Ogre::Vector3& b = node->next->point;
        const Ogre::Vector3 p = a + t * (b - a);
        const Ogre::Vector3 q = p + Ogre::Vector3(-(b.z - a.z), 0, b.x - a.x);

        const std::vector<LotRing*> pieces = r->split(p, q);
        if (pieces.size() == 1 && pieces.front() == r)
        {
            queue.push_back({r, front.retries + 1});
            continue;
        }
        for (LotRing* piece : pieces)
        {
            if (piece->hasRoadFacingEdge())
            {
                queue.push_back({piece, 0});
                continue;
            }
            if (params.debug)
                addLot(*piece);
            delete piece;
        }
    }
    return lotRings;
}

LotRing::Node* WorldBlock::edgeToCut(const LotRing& ring, const CellGenParams& params,
                                     Ogre::Real& lengthSquared, Ogre::Real& limit)
{
    LotRing::Node* node = ring.getLongestEdge(true, lengthSquared);
    if (node && cuttable(params.lotWidth) && lengthSquared >= params.lotWidth * params.lotWidth)
    {
        limit = params.lotWidth;
        return node;
    }
    node = ring.getLongestEdge(false, lengthSquared);
    if (node && cuttable(params.lotDepth) && lengthSquared >= params.lotDepth * params.lotDepth)
    {
        limit = params.lotDepth;
        return node;
    }
    return nullptr;
}

void WorldBlock::addLot(const LotRing& ring)
{
    lots.push_back(ring.getPoints());
}

void WorldBlock::drawDebug(Ogre::ManualObject* object) const
{
    if (!object)
        return;
    for (const std::vector<Ogre::Vector3>& outline : lots)
    {
        if (outline.empty())
            continue;
        object->begin("tz/default", Ogre::RenderOperation::OT_LINE_STRIP);
        for (const Ogre::Vector3& p : outline)
            object->position(p);
        object->position(outline.front());
        object->end();
    }
}

void WorldBlock::fail()
{
    failed = true;
    pavementIndices.clear();
    pavementVertices.clear();
}
