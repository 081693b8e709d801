// The blocks of a cell: every face of its road graph, shrunk by the widths
// of its roads, becomes a block with pavement, lots and buildings; and the
// buildings mesh made from them.
#include "roadnet/cell/WorldCell.h"

#include "roadnet/scene/CustomGroup.h"
#include "roadnet/cell/CellBudget.h"
#include "roadnet/cell/CellRandom.h"
#include "roadnet/cell/WorldBlock.h"
#include "roadnet/geometry/InsetRepair.h"
#include "roadnet/geometry/InsideOut.h"
#include "roadnet/geometry/Normalise.h"
#include "roadnet/geometry/PolygonInset.h"
#include "roadnet/geometry/SLAV.h"
#include "roadnet/graph/NodeInterface.h"
#include "roadnet/graph/RoadInterface.h"
#include "roadnet/memory/ReadAhead.h"
#include "roadnet/scene/DebugLines.h"
#include "roadnet/scene/GeometryArena.h"
#include "roadnet/scene/MeshBuilder.h"

#include <OgreEntity.h>
#include <OgreManualObject.h>
#include <OgreSceneNode.h>

#include <algorithm>
#include <memory>

namespace
{
using Ogre::Real;
using Ogre::Vector2;
using Ogre::Vector3;

/// One step of the inset drawing: per vertex, where it starts and where the
/// step takes it.
using InsetStep = std::vector<std::pair<Vector3, Vector3>>;

SLAV::Vertex* newSlavVertex(const Vector3& position, const Vector2& target, Real distance)
{
    auto* vertex = new SLAV::Vertex;
    vertex->position = position;
    vertex->target = target;
    vertex->distance = distance;
    return vertex;
}

/// Where v gets to after share of its path.
Vector3 along(const SLAV::Vertex& v, Real share)
{
    return Vector3(v.position.x + share * (v.target.x - v.position.x), v.position.y,
                   v.position.z + share * (v.target.y - v.position.z));
}

/// The segments of every vertex of the ring from its position by share,
/// raised by raise.
InsetStep recordStep(const SLAV& slav, Real share, Real raise)
{
    InsetStep step;
    const Vector3 up(0, raise, 0);
    const SLAV::Vertex* v = slav.getHead();
    for (unsigned k = 0; k < slav.getCount(); ++k, v = v->next)
        step.emplace_back(v->position + up, along(*v, share) + up);
    return step;
}

/// The shrink of the ring replayed, one step per collision and a last one
/// to the targets, each taking its vertices from meter; the steps up to the
/// first it refuses.
std::vector<InsetStep> insetSteps(SLAV& slav, WorkMeter& meter)
{
    std::vector<InsetStep> steps;
    for (;;)
    {
        const SLAV::Collision collision = slav.findCollision();
        if (!collision.vertex)
            break;
        if (!meter.take(slav.getCount()))
            return steps;
        steps.push_back(recordStep(slav, collision.share, WorldCell::insetDebugRaise));
        if (!slav.collapse(collision))
            break;
    }
    if (!meter.take(slav.getCount()))
        return steps;
    InsetStep last;
    const SLAV::Vertex* v = slav.getHead();
    for (unsigned k = 0; k < slav.getCount(); ++k, v = v->next)
        last.emplace_back(v->position, Vector3(v->target.x, v->position.y, v->target.y));
    steps.push_back(last);
    return steps;
}

/// Draws one step: the segment of each vertex into segments; the outlines
/// before and after the step (each segment's start joined to the next
/// segment's start, and its end to the next one's end) into outlines.
void drawStep(DebugLines& segments, DebugLines& outlines, const InsetStep& step)
{
    for (const auto& segment : step)
        segments.add(segment.first, segment.second);
    for (size_t i = 0; i < step.size(); ++i)
    {
        const auto& segment = step[i];
        const auto& next = step[(i + 1) % step.size()];
        outlines.add(segment.first, next.first);
        outlines.add(segment.second, next.second);
    }
}
} // namespace

void WorldCell::generateBlocks()
{
    deleteBlocks();
    std::string problem;
    if (!genParams.canGenerate(&problem))
    {
        log("Cell " + name + " makes no blocks: " + problem);
        return;
    }
    CellRandom random(genParams.seed);
    CellBudget budget(name);
    NodeLists faces;
    std::vector<RoadList> faceRoads;
    extractCycles(graph, faces, nullptr, passLimit(graph), &faceRoads, &budget.crossingMeter());
    // The faces were the network's last query of this generation.
    RoadGraph::restRoadGrid(graph);
    buildingsBuilder = new MeshBuilder(name + "Buildings", customGroup, this, &buildingsBuffers);
    buildingsArena = GeometryArena::share();
    unsigned insideOut = 0;
    unsigned replaced = 0;
    unsigned withheld = 0;
    for (size_t i = 0; i < faces.size(); ++i)
    {
        // The nodes and roads of a large network lie out of the cache: the
        // next face's are on their way while this one makes its block.
        if (i + 1 < faces.size())
        {
            readAhead(faces[i + 1]);
            readAhead(faceRoads[i + 1]);
        }
        std::vector<Vector3> polygon;
        const BlockOutline outline = computeBlockPolygon(faces[i], faceRoads[i], polygon, &budget.insetMeter());
        insideOut += outline == OUTLINE_INSIDE_OUT;
        replaced += outline == OUTLINE_REPLACED;
        if (outline != OUTLINE_MADE && outline != OUTLINE_REPLACED)
            continue;
        auto* block =
            new WorldBlock(polygon, genParams, random, buildingsBuilder, &budget, buildingsArena.get());
        replaced += block->getReplacedInsets();
        withheld += block->getWithheldBodies();
        if (block->isFailed())
        {
            insideOut += block->isInsideOut();
            delete block;
        }
        else
            blocks.push_back(block);
    }
    if (insideOut > 0)
        log("Cell " + name + ": faces whose inset turned inside out make no blocks: " + std::to_string(insideOut));
    if (replaced > 0 || withheld > 0)
        log("Cell " + name + ": insets that were not sound, replaced by a sound offset: " + std::to_string(replaced)
            + "; footprints that got no body: " + std::to_string(withheld));
}

WorldCell::BlockOutline WorldCell::computeBlockPolygon(const NodeList& face, const RoadList& roads,
                                                       std::vector<Vector3>& polygon, WorkMeter* meter) const
{
    if (hasBackTrack(face))
    {
        log("Road Error: a->b->a with degree != 1");
        return OUTLINE_REFUSED;
    }
    // Inset outwards, a clockwise face would build around its outside.
    if (faceOrientation(face) < 0)
    {
        log("Road Error: a face runs clockwise");
        return OUTLINE_REFUSED;
    }
    SLAV slav;
    initBlockSlav(face, roads, slav);
    const bool shrunk = slav.shrink(polygon, meter);
    // Kept from face to face, with their storage.
    thread_local std::vector<Vector3> ring;
    thread_local std::vector<Real> widths;
    faceOutline(face, roads, ring, widths);
    switch (repairInset(widths, ring, polygon, meter))
    {
    case INSET_REPLACED:
        return OUTLINE_REPLACED;
    case INSET_EMPTY:
        return shrunk ? OUTLINE_INSIDE_OUT : OUTLINE_REFUSED;
    case INSET_KEPT:
        break;
    }
    if (!shrunk)
        return OUTLINE_REFUSED;
    // A sound inset runs counter-clockwise; one with edges moved outwards is
    // judged by its turn alone.
    if (turnedInsideOut(polygon, outlineArea(ring), false))
    {
        polygon.clear();
        return OUTLINE_INSIDE_OUT;
    }
    return OUTLINE_MADE;
}

void WorldCell::faceOutline(const NodeList& face, const RoadList& roads, std::vector<Vector3>& ring,
                            std::vector<Real>& widths)
{
    ring.clear();
    widths.clear();
    for (size_t k = 0; k < face.size(); ++k)
    {
        ring.push_back(face[k]->getPosition3D());
        widths.push_back(roads[k]->getWidth());
    }
}

bool WorldCell::hasBackTrack(const NodeList& face)
{
    const size_t n = face.size();
    for (size_t k = 1; k <= n; ++k)
        if (face[k - 1] == face[(k + 1) % n] && face[k % n]->getDegree() != 1)
            return true;
    return false;
}

void WorldCell::initBlockSlav(const NodeList& face, const RoadList& roads, SLAV& slav)
{
    const size_t n = face.size();
    if (n == 0)
        return;
    const auto width = [&](size_t k) { return roads[k]->getWidth(); };
    Real prevWidth = width(n - 1);
    size_t prev = n - 1;
    for (size_t k = 0; k < n; ++k)
    {
        const NodeInterface* node = face[k];
        const Vector3 position = node->getPosition3D();
        const Real w = width(k);
        if (node->getDegree() == 1)
        {
            // Around the tip of a dead end at the road's width.
            const Vector2 dir = normalised(node->getPosition2D() - face[prev]->getPosition2D());
            const Vector2 side(-dir.y, dir.x);
            const Vector2 ground = node->getPosition2D();
            for (const Real sign : {1.0f, -1.0f})
            {
                const Vector2 offset = sign * 0.001f * w * side;
                slav.append(newSlavVertex(Vector3(position.x + offset.x, position.y, position.z + offset.y),
                                          ground + w * dir + sign * w * side, w));
            }
        }
        else
        {
            const Vector3 before = face[prev]->getPosition3D();
            const Vector3 after = face[(k + 1) % n]->getPosition3D();
            slav.append(newSlavVertex(position, insetVertexTarget(before, position, after, prevWidth, w), w));
        }
        prevWidth = w;
        prev = k;
    }
}

void WorldCell::drawInsetDebug(const NodeLists& faces, const std::vector<RoadList>& faceRoads, CellBudget& budget)
{
    if (!debugObject)
        return;
    // The segments of step k under "tz/Hilite/Rainbow" followed by the digit
    // of k mod 6, the outlines under "tz/Default".
    std::vector<std::unique_ptr<DebugLines>> segments;
    for (unsigned k = 0; k < 6; ++k)
        segments.push_back(std::make_unique<DebugLines>(*debugObject, "tz/Hilite/Rainbow" + std::to_string(k)));
    DebugLines outlines(*debugObject, "tz/Default");
    for (size_t i = 0; i < faces.size() && budget.insetDrawingMeter().take(0); ++i)
    {
        SLAV slav;
        initBlockSlav(faces[i], faceRoads[i], slav);
        const std::vector<InsetStep> steps = insetSteps(slav, budget.insetDrawingMeter());
        for (unsigned k = 0; k < steps.size(); ++k)
            drawStep(*segments[k % 6], outlines, steps[k]);
    }
    for (const std::unique_ptr<DebugLines>& lines : segments)
        lines->flush();
    outlines.flush();
}

void WorldCell::drawBlocksDebug()
{
    // The outlines were recorded only to be drawn: they go before the
    // buildings mesh is built.
    for (WorldBlock* block : blocks)
    {
        block->drawDebug(debugObject);
        block->releaseLots();
    }
}

void WorldCell::buildBuildingsMesh()
{
    if (!buildingsBuilder)
        return;
    destroyMesh(buildingsEntity, name + "Buildings");
    buildingsBuilder->build();
    buildingsEntity = attachMesh(name + "BuildsEnt", name + "Buildings");
    deleteBlocks();
}

void WorldCell::deleteBlocks()
{
    delete buildingsBuilder;
    buildingsBuilder = nullptr;
    forEachReadAhead(blocks, [](WorldBlock* block) { delete block; });
    blocks.clear();
    buildingsArena.reset();
}
