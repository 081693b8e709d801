/*
 * Lower-cases the renderer name, then reports whether any of the three software rasterizer names
 * appears anywhere in it.
 */
#include "world/SoftwareRenderer.h"

#include <algorithm>
#include <cctype>

bool isSoftwareRenderer(const std::string& rendererName)
{
    std::string lower = rendererName;
    // The cast through unsigned char keeps std::tolower defined for bytes above 127.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    for (const char* software : {"llvmpipe", "softpipe", "swrast"})
        if (lower.find(software) != std::string::npos)
            return true;
    return false;
}
