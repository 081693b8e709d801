#pragma once

#include <cstdint>
#include <filesystem>

/// While it lives, file permissions bind the calling thread even when it runs
/// as root, as continuous integration does: it takes the capabilities that
/// override them (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH) out of the thread's
/// effective set, and puts back what it took when it goes. Tests of folders
/// that refuse writing make their failure with it wherever they run.
class PermissionChecks
{
public:
    PermissionChecks();
    ~PermissionChecks();
    PermissionChecks(const PermissionChecks&) = delete;
    PermissionChecks& operator=(const PermissionChecks&) = delete;

    /// Whether the calling thread can make a new file in folder (access()
    /// would answer with root's permitted capabilities, not its effective ones).
    static bool acceptsNewFiles(const std::filesystem::path& folder);

private:
    std::uint32_t effective;
};
