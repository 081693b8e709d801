/*
 * Reads a whole file as binary into a string, throwing std::runtime_error when the stream fails.
 */
#include "support/FileBytes.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

std::string fileBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    if (!file)
        throw std::runtime_error("cannot read " + path);
    return bytes.str();
}
