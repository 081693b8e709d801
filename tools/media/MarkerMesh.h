#pragma once

#include <string>

/// The junction marker "node.mesh": a squat sixteen-sided column, 14 wide,
/// reaching from 14 below its origin (a junction stands 12 above the ground)
/// to 4 above it, with the material "tz/Default". Needs an engine root with
/// a hardware buffer manager.
namespace MarkerMesh
{
void write(const std::string& path);
}
