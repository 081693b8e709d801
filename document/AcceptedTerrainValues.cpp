/*
 * Checks the terrain values of a document against the validators of the terrain's property tree.
 * It replaces each refused value with the nearest accepted one and records a warning, or stops
 * with an error when no such value exists.
 */
#include "document/AcceptedTerrainValues.h"

#include "world/Terrain.h"
#include "world/properties/PropertyImage.h"
#include "world/properties/Validator.h"

bool acceptTerrainValues(Terrain& terrain, std::vector<WorldRecord::TerrainGroup>& groups,
                         std::vector<std::string>& warnings, std::string& error)
{
    for (WorldRecord::TerrainGroup& group : groups)
    {
        // The cast gives null when the group names no property list, and every value in that group
        // is then skipped.
        const auto* list = dynamic_cast<const PropertyList*>(terrain.getRoot().getProperty(group.name));
        for (WorldRecord::TerrainValue& value : group.values)
        {
            Property* property = list ? list->getProperty(value.name) : nullptr;
            // Image properties and values that already validate are left unchanged.
            if (!property || dynamic_cast<PropertyImage*>(property) || property->validate(value.value))
                continue;
            Validator& validator = *property->getValidator();
            std::string nearest;
            if (!validator.nearestAccepted(value.value, nearest))
            {
                error = "The terrain value " + value.name + " ('" + value.value + "') is refused: "
                    + validator.getMessage();
                // Returns at the first value that has no nearest accepted one. Values earlier in
                // the groups have already been replaced.
                return false;
            }
            warnings.push_back("The terrain value " + value.name + " " + value.value
                               + " is one the terrain page refuses (" + validator.getMessage()
                               + "); the world opens with " + nearest + " instead.");
            value.value = nearest;
        }
    }
    return true;
}
