#pragma once

#include <string>

/// The ground textures of the city: road, junction, paving and the five
/// facades, each a seamless tile, written as JPEG into the folder.
namespace SurfaceTextures
{
/// road.jpg, junction.jpg and paving.jpg.
void writeGroundTextures(const std::string& folder);
/// facade1.jpg to facade5.jpg: one window bay of one storey each.
void writeFacades(const std::string& folder);
}
