#pragma once

#include "document/WorldRecord.h"

#include <string>
#include <vector>

class Terrain;

/// Brings the terrain values read from a document within what the terrain
/// page accepts, checked by the validators of terrain's own properties (the
/// ones the page checks typed values with), so that a document cannot build
/// a terrain the user could never have entered. A value its validator
/// refuses becomes the nearest value the validator accepts, and a sentence
/// saying so is appended to warnings. Images are left to the terrain, which
/// checks them when it is built; names the tree does not know are left alone.
///
/// False, with error holding the page's own sentence for the value, when a
/// refused value has no nearest accepted one; groups may then be partly
/// changed.
bool acceptTerrainValues(Terrain& terrain, std::vector<WorldRecord::TerrainGroup>& groups,
                         std::vector<std::string>& warnings, std::string& error);
