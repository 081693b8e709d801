#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <utility>
#include <vector>

/// A set that keeps its elements in the order in which they were first
/// inserted, so that walking it never depends on the elements' values (heap
/// addresses, for a set of pointers). Membership is found by a linear search:
/// meant for the few elements of, for instance, an object's dependants.
template <class T>
class InsertionOrderedSet
{
public:
    typedef typename std::vector<T>::const_iterator const_iterator;
    typedef const_iterator iterator;
    typedef T value_type;

    InsertionOrderedSet() = default;
    InsertionOrderedSet(std::initializer_list<T> values) { insert(values.begin(), values.end()); }

    /// Appends value unless it is already there: where it is, and whether it
    /// was appended.
    std::pair<const_iterator, bool> insert(const T& value)
    {
        const const_iterator found = find(value);
        if (found != end())
            return {found, false};
        elements.push_back(value);
        return {std::prev(elements.cend()), true};
    }
    /// Appends, in order, every value not already there.
    template <class Iterator>
    void insert(Iterator first, Iterator last)
    {
        for (; first != last; ++first)
            insert(*first);
    }
    /// Removes value, keeping the order of the others; the number removed (0 or 1).
    std::size_t erase(const T& value)
    {
        const auto found = std::find(elements.begin(), elements.end(), value);
        if (found == elements.end())
            return 0;
        elements.erase(found);
        return 1;
    }
    void clear() { elements.clear(); }
    const_iterator find(const T& value) const { return std::find(elements.begin(), elements.end(), value); }
    std::size_t count(const T& value) const { return find(value) != end() ? 1 : 0; }

    const_iterator begin() const { return elements.begin(); }
    const_iterator end() const { return elements.end(); }
    std::size_t size() const { return elements.size(); }
    bool empty() const { return elements.empty(); }

    /// The same elements in the same order.
    bool operator==(const InsertionOrderedSet& other) const { return elements == other.elements; }
    bool operator!=(const InsertionOrderedSet& other) const { return elements != other.elements; }

private:
    std::vector<T> elements;
};
