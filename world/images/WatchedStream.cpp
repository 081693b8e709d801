#include "world/images/WatchedStream.h"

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
    watched.skip(count);
}

void WatchedStream::seek(size_t position)
{
    watched.seek(position);
}

size_t WatchedStream::tell() const
{
    return watched.tell();
}

bool WatchedStream::eof() const
{
    return watched.eof();
}
