#include "document/ReplaceFile.h"

#include <OgreException.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
/// Names the new file beside the one it replaces, so that one left by a save
/// that was cut short tells what it is. Short, so that a path of the longest
/// file name has room for it.
const char* const temporaryName = "vellumar-unfinished-save-XXXXXX.tmp";
/// The letters after the six that mkstemp fills in.
const int temporarySuffix = 4;

[[noreturn]] void raise(const std::string& path, const std::string& what)
{
    OGRE_EXCEPT(Ogre::Exception::ERR_CANNOT_WRITE_TO_FILE, path + ": " + what, "replaceFile");
}

/// Raises the failure to write path, with the system's reason for the last
/// failed call; removes the new file first when there is one.
[[noreturn]] void fail(const std::string& path, const std::string& what, const std::string& temporary = "")
{
    const std::string reason = std::strerror(errno);
    if (!temporary.empty())
        ::unlink(temporary.c_str());
    raise(path, what + " (" + reason + ")");
}

/// The file that writing to path replaces: path itself or, when path is a
/// symbolic link, the file at the end of its chain of links (which need not
/// exist yet).
std::string linkTarget(const std::string& path)
{
    // As many links as the system itself follows in one path.
    const int maxLinks = 40;
    std::filesystem::path current = path;
    for (int link = 0; link < maxLinks; ++link)
    {
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(current, error)))
            return current.string();
        const std::filesystem::path target = std::filesystem::read_symlink(current, error);
        if (error)
        {
            errno = error.value();
            fail(current.string(), "is a symbolic link that cannot be read");
        }
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
    errno = ELOOP;
    fail(path, "leads through too many symbolic links");
}

/// The permissions of a file made new: 0666 less the process's umask.
mode_t newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

/// The permissions the new file takes: those of the file at path, or those
/// of a new file where nothing stands. Refuses to replace anything but a
/// regular file, and a file the user may not write (root included: a file
/// without any write permission is read-only to root as well).
mode_t replacedMode(const std::string& path)
{
    struct stat replaced;
    if (::stat(path.c_str(), &replaced) != 0)
    {
        if (errno == ENOENT)
            return newFileMode();
        fail(path, "cannot be examined");
    }
    if (!S_ISREG(replaced.st_mode))
        raise(path, "is not a regular file, so it is not replaced");
    if ((replaced.st_mode & 0222) == 0 || ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
        raise(path, "is read-only, so it is not replaced");
    return replaced.st_mode & 07777;
}

/// Creates a new file of the given permissions in the folder of path;
/// returns its name and fills descriptor.
std::string createBeside(const std::string& path, mode_t mode, int& descriptor)
{
    std::string temporary = (std::filesystem::path(path).parent_path() / temporaryName).string();
    descriptor = ::mkostemps(temporary.data(), temporarySuffix, O_CLOEXEC);
    if (descriptor < 0)
        fail(path, "cannot create a new file beside it");
    if (::fchmod(descriptor, mode) != 0)
    {
        const int error = errno;
        ::close(descriptor);
        errno = error;
        fail(temporary, "cannot take the permissions of the file it replaces", temporary);
    }
    return temporary;
}

/// Writes through write into file, then flushes it to disk.
void fill(std::FILE* file, const std::string& temporary, const std::function<void(std::FILE*)>& write)
{
    write(file);
    if (std::ferror(file) || std::fflush(file) != 0)
        fail(temporary, "cannot be written");
    if (::fsync(::fileno(file)) != 0)
        fail(temporary, "cannot be flushed to disk");
}
} // namespace

void replaceFile(const std::string& link, const std::function<void(std::FILE*)>& write)
{
    const std::string path = linkTarget(link);
    int descriptor = -1;
    const std::string temporary = createBeside(path, replacedMode(path), descriptor);
    std::FILE* file = ::fdopen(descriptor, "wb");
    if (!file)
    {
        const int error = errno;
        ::close(descriptor);
        errno = error;
        fail(temporary, "cannot be opened", temporary);
    }
    try
    {
        fill(file, temporary, write);
    }
    catch (...)
    {
        std::fclose(file);
        ::unlink(temporary.c_str());
        throw;
    }
    if (std::fclose(file) != 0)
        fail(temporary, "cannot be closed", temporary);
    if (std::rename(temporary.c_str(), path.c_str()) != 0)
        fail(path, "cannot be replaced", temporary);
}
