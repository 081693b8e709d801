#include "app/EngineLog.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
/// The regular file fileName, emptied, opened for writing; null, with the
/// reason in problem, when anything else stands there or it cannot be
/// opened. Checked before it is opened, so that no device is ever opened,
/// and again once open, in case it was swapped in between.
std::FILE* openRegularFile(const std::string& fileName, std::string& problem)
{
    const std::string notRegular = "it is not a regular file, so it is left as it is";
    struct stat status;
    if (::lstat(fileName.c_str(), &status) == 0 && !S_ISREG(status.st_mode))
    {
        problem = notRegular;
        return nullptr;
    }
    const int descriptor =
        ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (descriptor < 0)
    {
        problem = errno == ELOOP ? notRegular : std::strerror(errno);
        return nullptr;
    }
    std::FILE* file = nullptr;
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
        problem = notRegular;
    else if (::ftruncate(descriptor, 0) != 0 || !(file = ::fdopen(descriptor, "w")))
        problem = std::strerror(errno);
    if (!file)
        ::close(descriptor);
    return file;
}
} // namespace

EngineLog::EngineLog(const std::string& fileName)
    : file(nullptr)
{
    std::string problem;
    file = openRegularFile(fileName, problem);
    if (!file)
        std::cerr << "The engine log " << fileName << " cannot be written (" << problem
                  << "); the log goes to no file." << std::endl;
    manager.createLog(fileName, true, true, true)->addListener(this);
}

EngineLog::~EngineLog()
{
    manager.getDefaultLog()->removeListener(this);
    if (file)
        std::fclose(file);
}

void EngineLog::messageLogged(const Ogre::String& message, Ogre::LogMessageLevel, bool, const Ogre::String&, bool&)
{
    if (!file)
        return;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char time[16] = "";
    if (::localtime_r(&now, &local))
        std::strftime(time, sizeof time, "%H:%M:%S: ", &local);
    std::fputs(time, file);
    std::fwrite(message.data(), 1, message.size(), file);
    std::fputc('\n', file);
    std::fflush(file);
}
