#include "document/TerrainValueCheck.h"

#include <algorithm>
#include <sys/stat.h>

namespace
{
const std::string besideDocument = "./";

bool isControl(char c)
{
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
}

bool isSeparator(char c)
{
    return c == '/' || c == '\\';
}

/// Whether path holds ".." between separators (or at either end).
bool climbsUp(const std::string& path)
{
    std::size_t start = 0;
    while (start <= path.size())
    {
        const auto end = std::find_if(path.begin() + std::ptrdiff_t(start), path.end(), isSeparator);
        const std::size_t stop = std::size_t(end - path.begin());
        if (path.compare(start, stop - start, "..") == 0 && stop - start == 2)
            return true;
        start = stop + 1;
    }
    return false;
}

/// The file a value names: beside the document when it starts with "./",
/// by its whole path when it starts with "/"; empty for the name of an image
/// of the program's media.
std::string namedFile(const std::string& value, const std::string& documentPath)
{
    if (value.compare(0, besideDocument.size(), besideDocument) == 0)
    {
        const auto slash = documentPath.rfind('/');
        const std::string folder = slash == std::string::npos ? std::string() : documentPath.substr(0, slash + 1);
        return folder + value.substr(besideDocument.size());
    }
    return !value.empty() && value[0] == '/' ? value : std::string();
}

/// The problem with the file at path; empty when there is no such file (the
/// terrain reports a missing image itself).
std::string fileProblem(const std::string& path)
{
    struct stat status;
    if (::stat(path.c_str(), &status) != 0)
        return "";
    if (!S_ISREG(status.st_mode))
        return "names something that is not a regular file";
    if (std::uintmax_t(status.st_size) > MAX_TERRAIN_IMAGE_SIZE)
        return "names a file larger than any image the terrain uses";
    return "";
}

std::string problem(const std::string& value, const std::string& documentPath)
{
    if (std::any_of(value.begin(), value.end(), isControl))
        return "holds a control character";
    if (climbsUp(value))
        return "leads out of its folder through \"..\"";
    const std::string file = namedFile(value, documentPath);
    return file.empty() ? "" : fileProblem(file);
}
} // namespace

std::string terrainValueProblem(const std::string& name, const std::string& value, const std::string& documentPath)
{
    const std::string what = problem(value, documentPath);
    if (what.empty())
        return "";
    std::string shown = value;
    std::replace_if(shown.begin(), shown.end(), isControl, '?');
    return "The terrain value " + name + " ('" + shown + "') " + what + ".";
}
