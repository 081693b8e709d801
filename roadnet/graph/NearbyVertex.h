#pragma once

#include <OgrePrerequisites.h>
#include <OgreVector.h>

#include <cstdint>

/// An end of the roads a nearby-road query found: its vertex handle, its
/// insertion number and its ground position, as the road was filed with.
struct NearbyVertex
{
    void* vertex;
    std::uint64_t number;
    Ogre::Vector2 position;
};
