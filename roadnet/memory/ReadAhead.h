#pragma once

#include <cstddef>
#include <vector>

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
        {
            const char* object = reinterpret_cast<const char*>(objects[i + ahead]);
            __builtin_prefetch(object);
            __builtin_prefetch(object + 64);
        }
        f(objects[i]);
    }
}
