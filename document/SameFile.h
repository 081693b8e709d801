#pragma once

#include <string>

/// Whether the paths a and b name the same file: when both exist, the same
/// file on the same device (through links of either kind); otherwise the same
/// absolute path once "." and ".." are resolved.
bool isSameFile(const std::string& a, const std::string& b);
