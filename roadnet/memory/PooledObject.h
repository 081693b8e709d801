#pragma once

#include "roadnet/memory/NodePool.h"

#include <cstddef>
#include <new>

/// Base of a class whose objects new and delete take from the NodePool of
/// the class's size (a class derived from it with a larger size goes to the
/// heap).
template <class T>
class PooledObject
{
public:
    static void* operator new(std::size_t size)
    {
        return size == sizeof(T) ? NodePool::ofSize<sizeof(T)>().allocate() : ::operator new(size);
    }
    static void operator delete(void* object, std::size_t size)
    {
        if (size == sizeof(T))
            NodePool::ofSize<sizeof(T)>().deallocate(object);
        else
            ::operator delete(object);
    }
};
