#pragma once

#include <cstdint>
#include <string>

/// The largest image file a terrain value may name in the file system.
constexpr std::uintmax_t MAX_TERRAIN_IMAGE_SIZE = std::uintmax_t(128) << 20;

/// Why the terrain value called name cannot be taken from a document stored
/// at documentPath (forward slashes), or an empty string when it can. Every
/// terrain value is a line of the terrain's configuration and may name an
/// image, so a value is refused when it
/// - holds a control character (it would add a line to the configuration);
/// - holds ".." as a path segment (an image of the program's media would
///   reach outside the media's folders);
/// - names a file, beside the document ("./" and the rest) or by its whole
///   path ("/..."), that is something other than a regular file once links
///   are followed (a FIFO or a device could block or read for ever), or a
///   file larger than MAX_TERRAIN_IMAGE_SIZE. A file that is not there is
///   taken: the terrain says itself that the image is missing.
/// Only file metadata is looked at: nothing is opened.
std::string terrainValueProblem(const std::string& name, const std::string& value, const std::string& documentPath);
