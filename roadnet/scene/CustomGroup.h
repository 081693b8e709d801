#pragma once

/// The engine resource group of every mesh the program builds itself: the
/// junctions', the primary roads' and the cells'.
inline constexpr const char* customGroup = "custom";
