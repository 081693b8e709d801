#pragma once

#include <string>

/// Whether a GL renderer name (GL_RENDERER, as the render system reports it
/// for its device) names one of Mesa's software rasterizers: llvmpipe,
/// softpipe or swrast, in any case. Their anisotropic texture filter costs
/// without bound for a textured wall seen almost edge-on from far away.
bool isSoftwareRenderer(const std::string& rendererName);
