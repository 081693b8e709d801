#pragma once

#include <cstddef>
#include <vector>

/// Asks for the first two cache lines of the object at object, without
/// waiting for them.
inline void readAhead(const void* object)
{
    __builtin_prefetch(object);
    __builtin_prefetch(static_cast<const char*>(object) + 64);
}

/// Asks for the memory of every object of the list, without waiting for it:
/// work that reads them soon after then waits for all of them at once.
template <class T>
void readAhead(const std::vector<T*>& objects)
{
    for (const T* object : objects)
        readAhead(static_cast<const void*>(object));
}

/// Calls f with each object of the list in order, asking for the memory of
/// the object a few places ahead first. The nodes and roads of a large
/// network lie out of the cache: a walk over them then waits for several
/// objects at once instead of for one after another.
template <class T, class F>
void forEachReadAhead(const std::vector<T*>& objects, F f)
{
    const std::size_t ahead = 8;
    for (std::size_t i = 0; i < objects.size(); ++i)
    {
        if (i + ahead < objects.size())
            readAhead(static_cast<const void*>(objects[i + ahead]));
        f(objects[i]);
    }
}
