#pragma once

#include <algorithm>
#include <cstddef>

/// A read-only view of a list that lives elsewhere: a pointer to its first
/// element and its size. Valid while the storage it views is.
template <typename T>
class ListView
{
public:
    ListView() = default;
    ListView(const T* first, std::size_t count) : first(first), count(count) {}

    const T* data() const { return first; }
    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    const T* begin() const { return first; }
    const T* end() const { return first + count; }
    const T& operator[](std::size_t i) const { return first[i]; }
    const T& front() const { return first[0]; }
    const T& back() const { return first[count - 1]; }

    /// The same elements, in the same order.
    friend bool operator==(const ListView& a, const ListView& b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }
    friend bool operator!=(const ListView& a, const ListView& b) { return !(a == b); }

private:
    const T* first = nullptr;
    std::size_t count = 0;
};
