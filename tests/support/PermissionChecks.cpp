/*
 * Takes the two file-permission-overriding capabilities out of the calling thread's effective set
 * and puts them back later, by reading all capability sets with capget and writing them back with
 * capset. The constructor saves the first word's effective mask, and the destructor writes it over
 * freshly read sets.
 */
#include "support/PermissionChecks.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <stdexcept>

namespace
{
/// The thread's capability sets; the two overriding file permissions lie in
/// the first word.
struct Capabilities
{
    // Pid 0 in the header names the calling thread; version 3 fills _LINUX_CAPABILITY_U32S_3 data
    // words.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};

    Capabilities()
    {
        if (::syscall(SYS_capget, &header, data) != 0)
            throw std::runtime_error("cannot read the thread's capabilities");
    }

    void setEffective(std::uint32_t effective)
    {
        data[0].effective = effective;
        if (::syscall(SYS_capset, &header, data) != 0)
            throw std::runtime_error("cannot set the thread's capabilities");
    }
};

const std::uint32_t overridingPermissions = CAP_TO_MASK(CAP_DAC_OVERRIDE) | CAP_TO_MASK(CAP_DAC_READ_SEARCH);
}

PermissionChecks::PermissionChecks()
{
    Capabilities capabilities;
    effective = capabilities.data[0].effective;
    // Only the effective set shrinks; the permitted set keeps both bits, so the destructor may
    // raise them again.
    capabilities.setEffective(effective & ~overridingPermissions);
}

PermissionChecks::~PermissionChecks()
{
    // Reads the sets anew so that only the first word's effective mask changes back.
    Capabilities().setEffective(effective);
}

bool PermissionChecks::acceptsNewFiles(const std::filesystem::path& folder)
{
    const std::filesystem::path probe = folder / "probe";
    // O_EXCL makes the open fail when a file named probe already exists, so that case also answers
    // false.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    std::filesystem::remove(probe);
    return true;
}
