#pragma once

#include <string>

/// The bytes of the file at path; throws std::runtime_error when it cannot
/// be read.
std::string fileBytes(const std::string& path);
