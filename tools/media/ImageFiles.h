#pragma once

#include "Raster.h"

#include <cstdint>
#include <string>
#include <vector>

/// Writes an 8-bit grey PNG (loaded back by the engine as PF_L8); rows top to bottom.
void saveGreyPng(const std::vector<std::uint8_t>& grey, int width, int height, const std::string& path);
/// Writes the colours of a raster as an RGB JPEG of quality 85, without metadata.
void saveJpeg(const Raster& raster, const std::string& path);
