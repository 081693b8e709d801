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
/// Raises the failure to write path, with the system's reason for the last
/// failed call; removes the new file first when there is one.
[[noreturn]] void fail(const std::string& path, const std::string& what, const std::string& temporary = "")
{
    const std::string reason = std::strerror(errno);
    if (!temporary.empty())
        ::unlink(temporary.c_str());
    OGRE_EXCEPT(Ogre::Exception::ERR_CANNOT_WRITE_TO_FILE, path + ": " + what + " (" + reason + ")",
                "replaceFile");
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

/// Gives the new file the permissions of the file it replaces, when there is
/// one.
void keepMode(int descriptor, const std::string& path, const std::string& temporary)
{
    struct stat replaced;
    if (::stat(path.c_str(), &replaced) != 0)
        return;
    if (::fchmod(descriptor, replaced.st_mode & 07777) != 0)
    {
        const int error = errno;
        ::close(descriptor);
        errno = error;
        fail(temporary, "cannot take the permissions of the file it replaces", temporary);
    }
}

/// Creates a new file beside path, refusing to open one that exists;
/// returns its name and fills descriptor.
std::string createBeside(const std::string& path, int& descriptor)
{
    static unsigned long counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        const std::string name =
            path + "." + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".tmp";
        descriptor = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0)
            return name;
        if (errno != EEXIST)
            fail(path, "cannot create a new file beside it");
    }
    fail(path, "no free name for a new file beside it");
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
    const std::string temporary = createBeside(path, descriptor);
    keepMode(descriptor, path, temporary);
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
