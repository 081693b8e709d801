#pragma once

#include <cstdint>
#include <string>

/// The largest image file a terrain value may name beside the document.
constexpr std::uintmax_t MAX_TERRAIN_IMAGE_SIZE = std::uintmax_t(128) << 20;

/// Why the terrain value called name cannot be taken from a document stored
/// at documentPath (forward slashes), or an empty string when it can. Every
/// terrain value is a line of the terrain's configuration and may name an
/// image, so a value is refused when it
/// - holds a control character (it would add a line to the configuration);
/// - is an absolute path, or holds ".." as a path segment (it would reach
///   outside the document's folder and the program's media);
/// - starts with "./" (an image beside the document) and names something
///   there that is not a regular file (a FIFO or a device could block or
///   read for ever), or a file larger than MAX_TERRAIN_IMAGE_SIZE.
/// Only file metadata is looked at: nothing is opened.
std::string terrainValueProblem(const std::string& name, const std::string& value, const std::string& documentPath);
