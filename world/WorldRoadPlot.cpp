// Plotting a primary road over the terrain: two fronts advance from the
// junctions towards each other, each step choosing one of a fan of samples
// by an elevation criterion; the fronts are joined, a spline is laid through
// the chosen points and points are placed along it where it bends.
#include "world/WorldRoad.h"

#include "roadnet/geometry/Geometry.h"
#include "roadnet/geometry/Normalise.h"
#include "roadnet/graph/SimpleNode.h"
#include "roadnet/graph/TerrainQuery.h"
#include "world/WorldNode.h"

#include <OgreManualObject.h>
#include <OgreSceneNode.h>

#include <cmath>
#include <limits>

namespace
{
using Ogre::Real;
using Ogre::Vector2;
using Ogre::Vector3;

/// The spline bends by at least 3 degrees where a point is placed.
const Real bendLimit = std::cos(Ogre::Degree(177.0f).valueRadians());

// Turns 30 degrees, for example, into PI/6.
Real radians(Real degrees)
{
    return degrees * Ogre::Math::PI / 180.0f;
}

/// Appends the point of the terrain under ground point g, if there is one.
void takeTerrainPoint(const Vector2& g, std::vector<Vector3>& out)
{
    // With no terrain, or no terrain under g, nothing is appended, so the fan can come out smaller
    // or empty.
    TerrainQuery* terrain = TerrainQuery::get();
    Vector3 point;
    if (terrain && terrain->getTerrainPoint(g, point))
        out.push_back(point);
}

/// The candidate of least value (the last of equal values; a value that is
/// not a number never wins). The first candidate when none wins.
template <typename Value>
Vector3 choose(const std::vector<Vector3>& candidates, Value value)
{
    Real best = std::numeric_limits<Real>::max();
    // Needs at least one candidate; both callers check that the list is not empty first.
    Vector3 chosen = candidates.front();
    for (const Vector3& c : candidates)
    {
        const Real v = value(c);
        if (v <= best)
        {
            best = v;
            chosen = c;
        }
    }
    return chosen;
}

Vector3 raised(const Vector3& p, Real height)
{
    return Vector3(p.x, p.y + height, p.z);
}
}

void WorldRoad::plot()
{
    // Only a road whose valid flag was cleared is plotted again.
    if (valid)
        return;
    const Vector3 source = getSrcNode()->getPosition3D();
    const Vector3 target = getDstNode()->getPosition3D();
    // plotPoints grows from the source and bSide from the target; bSide is appended in reverse at
    // the end so the path runs source to target.
    plotPoints.assign(1, source);
    std::vector<Vector3> bSide(1, target);
    // The working values are drawn from the record and the straight ground distance between the
    // junctions.
    plotValues = PlotValues::from(genParams, toGround(source).distance(toGround(target)));
    const Real sampleSize = plotValues.sampleSize;
    beginDebug();

    Vector3 a = source;
    Vector3 b = target;
    unsigned steps = 0;
    // Each round moves a and then b by one sample. It stops after advanceLimit rounds or once the
    // fronts are within two samples: with a sample of 10, fronts 25 apart go on and fronts 15
    // apart stop.
    for (unsigned round = 0; round < plotValues.advanceLimit && toGround(a).distance(toGround(b)) > 2 * sampleSize;
         ++round)
    {
        const Vector2 d = normalised(toGround(b) - toGround(a));
        // b aims at where a stood before this round, the same line along which d was taken.
        const Vector3 previousA = a;
        if (!advance(a, b, d, plotPoints))
            break;
        ++steps;
        if (!advance(b, previousA, -d, bSide))
            break;
        ++steps;
    }

    const Real gap = toGround(a).distance(toGround(b));
    // Six steps of sample 10 with a gap of 12, for example, give 72.
    plottedLength = Real(steps) * sampleSize + gap;
    joinFronts(bSide, gap);
    // A gap wider than one sample gets one extra point, chosen from samples laid across the middle
    // of the gap.
    if (gap > sampleSize)
    {
        std::vector<Vector3> candidates;
        getBridgePoints(plotPoints.back(), bSide.back(), candidates);
        addDebugSamples(plotPoints.back(), candidates);
        addDebugSamples(bSide.back(), candidates);
        if (!candidates.empty())
            plotPoints.push_back(raised((this->*selector())(plotPoints.back(), candidates, bSide.back()),
                                        NodeInterface::heightAboveTerrain));
    }
    plotPoints.insert(plotPoints.end(), bSide.rbegin(), bSide.rend());
    endDebug();

    spline.clear();
    // Tangents are computed once, after every point is in, rather than on each addPoint.
    spline.setAutoCalculate(false);
    for (const Vector3& p : plotPoints)
        spline.addPoint(p);
    spline.recalcTangents();
    plotSpline();
}

bool WorldRoad::advance(Vector3& front, const Vector3& other, Vector2 direction, std::vector<Vector3>& side)
{
    std::vector<Vector3> candidates;
    getSamplePoints(toGround(front), direction, candidates);
    addDebugSamples(front, candidates);
    if (candidates.empty())
        return false;
    // The chosen terrain point is lifted by heightAboveTerrain and becomes the new front.
    front = raised((this->*selector())(front, candidates, other), NodeInterface::heightAboveTerrain);
    side.push_back(front);
    return true;
}

void WorldRoad::joinFronts(std::vector<Vector3>& bSide, Real gap)
{
    const size_t na = plotPoints.size();
    const size_t nb = bSide.size();
    // A side with no step has only its junction, which must not move.
    if (na < 2 || nb < 2)
        return;
    const Real lengthA = plotPoints[na - 1].distance(plotPoints[na - 2]);
    const Real lengthB = bSide[nb - 1].distance(bSide[nb - 2]);
    const Real sum = gap + lengthA + lengthB;
    // For a gap of 5 with a sample of 10 and last steps of 10 and 10, the sum is 25 and each last
    // point is set 25/3 (about 8.33) past the point before it. A gap of 15 gives 35 * 0.25 = 8.75.
    const Real length = gap <= plotValues.sampleSize ? sum / 3 : sum * 0.25f;
    plotPoints[na - 1] = plotPoints[na - 2] + normalised(plotPoints[na - 1] - plotPoints[na - 2]) * length;
    bSide[nb - 1] = bSide[nb - 2] + normalised(bSide[nb - 1] - bSide[nb - 2]) * length;
}

WorldRoad::Selector WorldRoad::selector() const
{
    // Any value other than 1 or 2 falls back to even elevation difference.
    switch (plotValues.algorithm)
    {
    case 1:
        return &WorldRoad::minimumElevationDiff;
    case 2:
        return &WorldRoad::minimumElevation;
    default:
        return &WorldRoad::evenElevationDiff;
    }
}

void WorldRoad::getSamplePoints(const Vector2& origin, const Vector2& direction, std::vector<Vector3>& out) const
{
    out.clear();
    const unsigned n = plotValues.numOfSamples;
    const Real sampleSize = plotValues.sampleSize;
    // No samples gives an empty fan, so advance returns false and the plot stops advancing.
    if (n == 0)
        return;
    if (n == 1)
    {
        takeTerrainPoint(origin + sampleSize * direction, out);
        return;
    }
    const Real deviance = plotValues.sampleDeviance;
    const Real limit = radians(deviance);
    // A deviance of 30 with n = 5, for example, gives steps of 15 degrees: -30, -15, 0, 15 and 30.
    // Rounding can put the last angle past limit and drop it.
    const Real step = radians((deviance + deviance) / Real(n - 1));
    Real angle = radians(-deviance);
    for (unsigned i = 0; i < n && angle <= limit; ++i)
    {
        const Real c = std::cos(angle);
        const Real s = std::sin(angle);
        // direction turned by angle.
        const Vector2 r = normalised(Vector2(c * direction.x - s * direction.y, s * direction.x + c * direction.y));
        takeTerrainPoint(origin + sampleSize * r, out);
        // A deviance of 0, or one too small to move the angle, gives the one
        // sample straight ahead.
        const Real next = angle + step;
        if (next == angle)
            break;
        angle = next;
    }
}

void WorldRoad::getBridgePoints(const Vector3& a, const Vector3& b, std::vector<Vector3>& out) const
{
    out.clear();
    const Vector2 e = toGround(b) - toGround(a);
    const Vector2 p = normalised(Vector2(-e.y, e.x));
    const Vector2 middle = (toGround(a) + toGround(b)) * 0.5f;
    const unsigned n = plotValues.numOfSamples;
    // A deviance of 30 degrees and a sample of 10 give a half width of 5, so the n samples span 10
    // across the gap, perpendicular to a→b through its midpoint.
    const Real halfWidth = std::sin(radians(plotValues.sampleDeviance)) * plotValues.sampleSize;
    Vector2 g = middle - halfWidth * p;
    takeTerrainPoint(g, out);
    if (n < 2)
        return;
    const Real step = (halfWidth + halfWidth) / Real(n - 1);
    for (unsigned i = 1; i < n; ++i)
    {
        g += step * p;
        takeTerrainPoint(g, out);
    }
}

Vector3 WorldRoad::evenElevationDiff(const Vector3& front, const std::vector<Vector3>& candidates,
                                     const Vector3& otherFront) const
{
    // The slope of the straight line to the other front; the candidate whose own slope from front
    // comes closest to it wins.
    const Real slope = (otherFront.y - front.y) / otherFront.distance(front);
    return choose(candidates, [&](const Vector3& c) { return std::abs((c.y - front.y) / c.distance(front) - slope); });
}

Vector3 WorldRoad::minimumElevationDiff(const Vector3& front, const std::vector<Vector3>& candidates,
                                        const Vector3&) const
{
    // The candidate with the least climb or drop from front.
    return choose(candidates, [&](const Vector3& c) { return std::abs(c.y - front.y); });
}

Vector3 WorldRoad::minimumElevation(const Vector3&, const std::vector<Vector3>& candidates, const Vector3&) const
{
    // The lowest candidate, wherever the fronts are.
    return choose(candidates, [](const Vector3& c) { return c.y; });
}

void WorldRoad::beginDebug()
{
    // Lines from an earlier plot are dropped every time; none are made when debug is off.
    destroyDebug();
    if (!genParams.debug)
        return;
    debugObject = OGRE_NEW Ogre::ManualObject(name + "Debug");
    debugObject->begin("tz/Hilite/Red", Ogre::RenderOperation::OT_LINE_LIST);
}

void WorldRoad::endDebug()
{
    if (!debugObject)
        return;
    debugObject->end();
    sceneNode->attachObject(debugObject);
}

void WorldRoad::destroyDebug()
{
    if (!debugObject)
        return;
    if (debugObject->isAttached())
        debugObject->detachFromParent();
    OGRE_DELETE debugObject;
    debugObject = nullptr;
}

void WorldRoad::addDebugSamples(const Vector3& front, const std::vector<Vector3>& candidates)
{
    if (!debugObject)
        return;
    for (const Vector3& c : candidates)
    {
        // One line from the front to each candidate, lifted 3 above the points.
        debugObject->position(raised(front, 3.0f));
        debugObject->position(raised(c, 3.0f + NodeInterface::heightAboveTerrain));
    }
}

void WorldRoad::plotSpline()
{
    clearPlot();
    // The chain of segments starts at the source junction's vertex in the plot graph.
    RoadGraph::Vertex previous = getSrcNode()->vertex;
    const int k = int(plotPoints.size());
    if (k >= 2)
    {
        Vector3 p0 = getSrcNode()->getPosition3D();
        // About segmentDrawSize metres of path per step, as the plotted points
        // lie about a sample size apart; never more than maxSplineSteps steps.
        Real step = 1.0f / ((Real(k - 1) * plotValues.sampleSize) / plotValues.segmentDrawSize);
        if (!(step >= 1.0f / PlotValues::maxSplineSteps))
            step = 1.0f / PlotValues::maxSplineSteps;
        // t stays short of 1, so the target is joined only by the final segment added after the
        // loop.
        const Real end = 1.0f - step;
        for (Real t = step; t <= end;)
        {
            const Vector3 p = spline.interpolate(t);
            t += step;
            const Vector3 q = spline.interpolate(t);
            // c is the cosine of the angle at p between the way back to the last placed point and
            // the way on to q. A straight path gives -1; a point is placed only where c reaches
            // bendLimit, and a NaN from a zero length places none.
            const Real c = (p0 - p).dotProduct(q - p) / ((q - p).length() * (p0 - p).length());
            if (!(c >= bendLimit))
                continue;
            // The road owns these points; clearPlot removes and deletes them.
            SimpleNode* point = new SimpleNode(plotGraph, p);
            point->vertex = boost::add_vertex(point, *plotGraph);
            RoadGraph::Edge segment;
            RoadGraph::addRoad(*plotGraph, previous, point->vertex, this, segment);
            segments.push_back(segment);
            previous = point->vertex;
            p0 = p;
        }
    }
    RoadGraph::Edge last;
    // Added even when no point was placed, so the plot holds at least the segment into the target.
    RoadGraph::addRoad(*plotGraph, previous, getDstNode()->vertex, this, last);
    segments.push_back(last);
}

void WorldRoad::clearPlot()
{
    if (segments.empty())
        return;
    // The first segment starts at the source junction, whose vertex stays. The source of each
    // later segment is one of the road's points, removed and deleted after its edge.
    RoadGraph::removeEdge(*plotGraph, segments.front());
    for (size_t i = 1; i < segments.size(); ++i)
    {
        RoadGraph::removeEdge(*plotGraph, segments[i]);
        const RoadGraph::Vertex v = boost::source(segments[i], *plotGraph);
        NodeInterface* point = (*plotGraph)[v];
        boost::remove_vertex(v, *plotGraph);
        delete point;
    }
    segments.clear();
}
