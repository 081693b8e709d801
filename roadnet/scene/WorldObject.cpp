/*
 * Walks the dependant graph recursively: invalidate clears each flag before descending, and
 * collectDependants unites each dependant's own transitive set into a copy.
 */
#include "roadnet/scene/WorldObject.h"

void WorldObject::invalidate()
{
    valid = false;
    for (WorldObject* dependant : dependants)
        dependant->invalidate();
}

WorldObject::ObjectSet WorldObject::collectDependants() const
{
    ObjectSet all(dependants);
    for (const WorldObject* dependant : dependants)
    {
        const ObjectSet further = dependant->collectDependants();
        all.insert(further.begin(), further.end());
    }
    return all;
}
