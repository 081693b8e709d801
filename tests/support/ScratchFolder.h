#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

/// A test's own empty folder under the system's temporary folder, named
/// after the test and the process; it goes, with all it holds, when the
/// object does.
class ScratchFolder
{
public:
    explicit ScratchFolder(const std::string& name)
        : folder(std::filesystem::temp_directory_path() / ("vellumar-" + name + "-" + std::to_string(::getpid())))
    {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }

    ~ScratchFolder()
    {
        // A destructor may not throw: a folder left behind is the system's
        // temporary folder's to clear.
        std::error_code left;
        std::filesystem::remove_all(folder, left);
    }

    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return folder; }

private:
    std::filesystem::path folder;
};
