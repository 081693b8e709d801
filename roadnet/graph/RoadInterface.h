#pragma once

#include <OgrePrerequisites.h>
#include <OgreVector.h>

#include <vector>

class NodeInterface;
class PrimaryRoadInterface;

/// A road of a road graph: a road or a segment of a plotted road.
class RoadInterface
{
public:
    virtual ~RoadInterface();

    /// The road itself when it is a primary road (PrimaryRoadInterface),
    /// otherwise null. The answer of a run-time type test, at the price of
    /// one virtual call: growth asks it of every road near every query.
    virtual PrimaryRoadInterface* asPrimary() { return nullptr; }
    virtual const PrimaryRoadInterface* asPrimary() const { return nullptr; }

    virtual NodeInterface* getSrcNode() const = 0;
    virtual NodeInterface* getDstNode() const = 0;
    /// Whether the road bounds a minimal cycle found by the last primitive
    /// extraction.
    virtual bool isCycleEdge() const = 0;
    virtual void setCycleEdge(bool cycleEdge) = 0;
    /// Appends the ground points (x, z) of the line the road runs along, from
    /// its source end to its target end.
    virtual void appendGroundLine(std::vector<Ogre::Vector2>& line) const = 0;
    /// Whether the ray from p towards +x crosses the ground line an odd
    /// number of times (rayCrossesEdge on each of its edges).
    bool rayCrossingParity(const Ogre::Vector2& p) const;
    /// Squared ground distance between the two end nodes.
    virtual Ogre::Real getLengthSquared() const = 0;
    virtual Ogre::Real getWidth() const = 0;
    virtual void setWidth(const Ogre::Real& width) = 0;
    /// One of the road's nodes moved.
    virtual void onMoveNode();
};
