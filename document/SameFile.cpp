/*
 * Tells whether two paths name one file. When both can be stat'ed, it compares device and inode,
 * which follows symbolic links. Otherwise it compares their absolute, lexically normalized paths,
 * which follow no links.
 */
#include "document/SameFile.h"

#include <filesystem>
#include <sys/stat.h>

bool isSameFile(const std::string& a, const std::string& b)
{
    struct stat first{};
    struct stat second{};
    if (::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0)
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    std::error_code error;
    const std::filesystem::path left = std::filesystem::absolute(a, error).lexically_normal();
    const std::filesystem::path right = std::filesystem::absolute(b, error).lexically_normal();
    return left == right;
}
