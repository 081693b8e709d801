#pragma once

// A folder of kept inputs (a fuzz target's findings), each file the
// parameter of a test.

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

/// The names of the files in folder, sorted.
inline std::vector<std::string> keptInputs(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

/// A test's name for a kept input: its file name, every character other
/// than a letter or a digit made '_'.
inline std::string keptInputTestName(std::string fileName)
{
    std::replace_if(fileName.begin(), fileName.end(), [](char c) { return !std::isalnum(std::uint8_t(c)); }, '_');
    return fileName;
}
