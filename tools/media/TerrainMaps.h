#pragma once

#include <string>

/// The terrain images: the default heightmap with the world and detail
/// textures that go with it, and the two heightmaps of the tests.
namespace TerrainMaps
{
/// Height of the default terrain as a fraction of its full height, for
/// u (west to east) and v (north to south) in [0, 1]: mountains along the
/// north and east, rolling hills in between, a plain in the south-west and
/// a river valley running from the north-west to the south-east.
double height(double u, double v);

/// terrain1.png (1025 x 1025 grey), terrain_texture1.jpg (1024 x 1024) and
/// terrain_detail.jpg (256 x 256) into the folder.
void writeDefaultTerrain(const std::string& folder);
/// heightmap_flat.png (1025 x 1025) and heightmap_small.png (257 x 257) into the folder.
void writeTestHeightmaps(const std::string& folder);
}
