/*
 * Forwards reads and positions to the watched stream, noting, once and for good, any short read or
 * any seek past its size.
 */
#include "world/images/WatchedStream.h"

#include <algorithm>

WatchedStream::WatchedStream(Ogre::DataStream& watched)
    : Ogre::DataStream(watched.getName()),
      watched(watched)
{
    mSize = watched.size();
}

size_t WatchedStream::read(void* buffer, size_t count)
{
    const size_t found = watched.read(buffer, count);
    pastEnd = pastEnd || found < count;
    return found;
}

void WatchedStream::skip(long count)
{
    const long target = long(tell()) + count;
    // A skip before the start stops at 0 without being noted; a skip past the end goes through
    // seek, which notes it.
    seek(size_t(std::max(target, 0L)));
}

void WatchedStream::seek(size_t position)
{
    pastEnd = pastEnd || position > size();
    watched.seek(std::min(position, size()));
}

size_t WatchedStream::tell() const
{
    return watched.tell();
}

bool WatchedStream::eof() const
{
    return watched.eof();
}
