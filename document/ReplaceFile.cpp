#include "document/ReplaceFile.h"

#include <OgreException.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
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

void replaceFile(const std::string& path, const std::function<void(std::FILE*)>& write)
{
    int descriptor = -1;
    const std::string temporary = createBeside(path, descriptor);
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
