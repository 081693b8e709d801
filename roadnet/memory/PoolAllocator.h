#pragma once

#include "roadnet/memory/NodePool.h"

#include <cstddef>
#include <new>

/// An allocator for node-based containers (lists, sets) of road graphs that
/// takes their nodes from the NodePool of the node's size; arrays, which such
/// containers do not allocate, come from the heap.
template <class T>
class PoolAllocator
{
public:
    using value_type = T;

    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t n)
    {
        if (n == 1)
            return static_cast<T*>(NodePool::ofSize<sizeof(T)>().allocate());
        return static_cast<T*>(::operator new(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept
    {
        if (n == 1)
            NodePool::ofSize<sizeof(T)>().deallocate(p);
        else
            ::operator delete(p);
    }

    template <class U>
    bool operator==(const PoolAllocator<U>&) const noexcept
    {
        return true;
    }
    template <class U>
    bool operator!=(const PoolAllocator<U>&) const noexcept
    {
        return false;
    }
};
