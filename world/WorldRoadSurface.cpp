// The road surface: one strip of triangles along the plotted path, from the
// junction corners at the source to those at the target, with a pair of
// vertices at every plotted point between, set off along the bisector of the
// turn there.
#include "world/WorldRoad.h"

#include "roadnet/geometry/Geometry.h"
#include "roadnet/geometry/Normalise.h"
#include "roadnet/scene/FlatVertex.h"
#include "roadnet/scene/MeshBuilder.h"
#include "world/WorldNode.h"

#include <OgreLogManager.h>
#include <OgreManualObject.h>

#include <cmath>
#include <limits>

namespace
{
using Ogre::Real;
using Ogre::Vector3;

/// Junctions closer than this on the ground get no road surface.
const Real shortestSurface = 0.3f;
/// The least |p . a| of a vertex pair: a sharper turn would set the pair off
/// without bound.
const Real leastMitre = 0.3f;
/// Pairs of vertices that 16-bit indices can number.
const size_t mostPairs = (size_t(std::numeric_limits<Ogre::uint16>::max()) + 1) / 2;

/// The perpendicular and the upward face normal of a segment.
struct SegmentFrame
{
    explicit SegmentFrame(const Vector3& d)
        : length(d.length())
    {
        perpendicular = length > 0 ? Vector3(-d.z, 0.0f, d.x) / length : Vector3::ZERO;
        face = normalised(perpendicular.crossProduct(d));
    }

    Real length;
    Vector3 perpendicular;
    Vector3 face;
};

/// The points with every point on the ground position of the one before it
/// dropped; a last point that repeats is kept in place of the one it repeats,
/// so that the path still ends at the target junction.
std::vector<Vector3> withoutRepeats(const std::vector<Vector3>& points)
{
    std::vector<Vector3> kept;
    kept.reserve(points.size());
    for (size_t i = 0; i < points.size(); ++i)
    {
        if (kept.empty() || toGround(points[i]) != toGround(kept.back()))
            kept.push_back(points[i]);
        else if (i + 1 == points.size() && kept.size() > 1)
            kept.back() = points[i];
    }
    return kept;
}

/// Whether the segment from p along d (ground) meets the line through the
/// corners c1 and c2; a segment starting at c1 exactly does not count.
bool meetsCornerLine(const Vector3& p, const Vector3& d, const Vector3& c1, const Vector3& c2)
{
    const Vector3 e = c2 - c1;
    const Real denominator = e.x * d.z - d.x * e.z;
    if (denominator == 0)
        return false;
    const Real t = (e.x * (c1.z - p.z) - e.z * (c1.x - p.x)) / denominator;
    const Real q = ((c1.z - p.z) * d.x - d.z * (c1.x - p.x)) / denominator;
    return !(t == 0 && q == 0) && 0 <= t && t <= 1;
}

/// The ground offset of the pair at a point between segments of
/// perpendiculars previous and next: along their bisector, so that the
/// edges keep width from the centre line.
Vector3 pairOffset(const Vector3& previous, const Vector3& next, Real width)
{
    Vector3 a = previous + next;
    a.y = 0;
    // A path that turns straight back has no bisector: the pair lies across
    // the segment leaving the point.
    if (normalise(a) <= 1e-8f)
        a = normalised(Vector3(next.x, 0.0f, next.z));
    Real dot = next.x * a.x + next.z * a.z;
    if (std::abs(dot) < leastMitre)
        dot = dot < 0 ? -leastMitre : leastMitre;
    return a * (width / dot);
}
}

void WorldRoad::createGeometry()
{
    surfaceVertices.clear();
    surfaceIndices.clear();
    const Vector3 source = getSrcNode()->getPosition3D();
    const Vector3 target = getDstNode()->getPosition3D();
    if (!(toGround(source).distance(toGround(target)) >= shortestSurface) || segments.empty())
        return;
    std::vector<Vector3> polyline(1, source);
    for (const RoadGraph::Edge& segment : segments)
        polyline.push_back((*plotGraph)[boost::target(segment, *plotGraph)]->getPosition3D());
    surfaceVertices.reserve(2 * MeshBuilder::FLOATS_PER_VERTEX * polyline.size());
    surfaceIndices.reserve(6 * polyline.size());
    createStrip(polyline);
    if (genParams.debug)
        addDebugOutline();
}

void WorldRoad::createStrip(const std::vector<Vector3>& points)
{
    const std::vector<Vector3> p = withoutRepeats(points);
    const int k = int(p.size());
    if (k < 2)
        return;
    if (size_t(k) > mostPairs)
    {
        Ogre::LogManager::getSingleton().logMessage("Road " + name + " has more points than its surface can hold: "
                                                    "it is drawn without one.");
        return;
    }

    const SegmentFrame first(p[1] - p[0]);
    const Vector3 startNormal = normalised((first.face + Vector3::UNIT_Y) * 0.5f);
    const std::pair<Vector3, Vector3> start = getSrcNode()->getJunctionCorners(segments.front());
    const std::pair<Vector3, Vector3> end = getDstNode()->getJunctionCorners(segments.back());
    appendVertex(start.first, start.second, startNormal, 0.0f);

    // Points between a junction and the line through its corners get no pair.
    int s = 0;
    for (int j = 0; j <= k - 3; ++j)
        if (meetsCornerLine(p[j], p[j + 1] - p[j], start.first, start.second))
        {
            s = j + 1;
            break;
        }
    int e = k - 2;
    for (int m = k - 2; m >= 1; --m)
        if (meetsCornerLine(p[m], p[m + 1] - p[m], end.first, end.second))
        {
            e = m;
            break;
        }

    Vector3 previousPerpendicular = first.perpendicular;
    Real previousLength = first.length;
    float u = 0.0f;
    for (int i = s; i < e; ++i)
    {
        const Vector3& point = p[i + 1];
        const SegmentFrame next(p[i + 2] - point);
        const Vector3 m = pairOffset(previousPerpendicular, next.perpendicular, getWidth());
        u += previousLength;
        appendVertex(Vector3(point.x + m.x, point.y, point.z + m.z), Vector3(point.x - m.x, point.y, point.z - m.z),
                     normalised((first.face + next.face) * 0.5f), u);
        appendQuad();
        previousPerpendicular = next.perpendicular;
        previousLength = next.length;
    }
    u += previousLength;
    appendVertex(end.second, end.first, (first.face + Vector3::UNIT_Y) * 0.5f, u);
    appendQuad();
}

void WorldRoad::appendVertex(const Vector3& a, const Vector3& b, const Vector3& normal, float u)
{
    const float v = std::floor(getWidth() / 3.0f);
    appendMeshVertex(surfaceVertices, a, normal, u, 0.0f);
    appendMeshVertex(surfaceVertices, b, normal, u, v);
}

void WorldRoad::appendQuad()
{
    const int c = int(surfaceVertices.size() / MeshBuilder::FLOATS_PER_VERTEX);
    const auto index = [](int i) { return Ogre::uint16(i); };
    surfaceIndices.insert(surfaceIndices.end(), {index(c - 2), index(c - 3), index(c - 4)});
    surfaceIndices.insert(surfaceIndices.end(), {index(c - 2), index(c - 1), index(c - 3)});
}

void WorldRoad::addDebugOutline()
{
    if (!debugObject)
        return;
    const Vector3 lift(0.0f, 0.1f, 0.0f);
    const auto vertexAt = [this](Ogre::uint16 index) {
        return Vector3(&surfaceVertices[index * MeshBuilder::FLOATS_PER_VERTEX]);
    };
    debugObject->begin("tz/default", Ogre::RenderOperation::OT_LINE_STRIP);
    for (size_t i = 0; i + 2 < surfaceIndices.size(); i += 3)
    {
        for (size_t j = 0; j < 3; ++j)
            debugObject->position(vertexAt(surfaceIndices[i + j]) + lift);
        debugObject->position(vertexAt(surfaceIndices[i]) + lift);
    }
    debugObject->end();

    const std::pair<Vector3, Vector3> start = getSrcNode()->getJunctionCorners(segments.front());
    const std::pair<Vector3, Vector3> end = getDstNode()->getJunctionCorners(segments.back());
    debugObject->begin("tz/Hilite/Red", Ogre::RenderOperation::OT_LINE_STRIP);
    for (const Vector3& corner : {start.first, start.second, end.first, end.second})
        debugObject->position(corner + lift);
    debugObject->end();
}
