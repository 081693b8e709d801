#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

/// Numbers kept by the address of an object: a table open to probing, in one
/// array. A road graph's vertices and roads are known by addresses; a map of
/// them by the thousand from the standard library makes a heap block per
/// entry and walks all of them, scattered, each time it grows or goes.
///
/// The null address is not a key. The table grows to keep at most half its
/// slots taken, and an entry taken out leaves no mark: the entries after it
/// move back into the place, so that lookups stay short however many come
/// and go.
template <class Number>
class AddressMap
{
public:
    /// Room for count entries before the table grows.
    void reserve(std::size_t count)
    {
        std::size_t size = 16;
        while (size < 2 * count)
            size *= 2;
        if (size > slots.size())
            rebuild(size);
    }

    /// Puts key in with its number, or gives it that number if it is in.
    void set(const void* key, Number number)
    {
        if (2 * (taken + 1) > slots.size())
            rebuild(slots.empty() ? 16 : 2 * slots.size());
        Slot& slot = slots[probe(key)];
        if (slot.key == nullptr)
            ++taken;
        slot = Slot{key, number};
    }

    /// The number of key; null when key is not in.
    const Number* find(const void* key) const
    {
        if (slots.empty())
            return nullptr;
        const Slot& slot = slots[probe(key)];
        return slot.key != nullptr ? &slot.number : nullptr;
    }

    /// Takes key out, if it is in.
    void erase(const void* key)
    {
        if (slots.empty())
            return;
        std::size_t hole = probe(key);
        if (slots[hole].key == nullptr)
            return;
        // Each entry after the hole up to the next free slot moves into it
        // unless its own start lies cyclically in (hole, i].
        for (std::size_t i = (hole + 1) & mask();; i = (i + 1) & mask())
        {
            if (slots[i].key == nullptr)
                break;
            const std::size_t home = start(slots[i].key);
            const bool stays = hole <= i ? (hole < home && home <= i) : (hole < home || home <= i);
            if (stays)
                continue;
            slots[hole] = slots[i];
            hole = i;
        }
        slots[hole] = Slot{nullptr, Number()};
        --taken;
    }

    std::size_t size() const { return taken; }

    /// Forgets every entry and keeps the room for as many again.
    void clear()
    {
        std::fill(slots.begin(), slots.end(), Slot{nullptr, Number()});
        taken = 0;
    }

private:
    struct Slot
    {
        const void* key;
        Number number;
    };

    std::size_t mask() const { return slots.size() - 1; }

    std::size_t start(const void* key) const
    {
        // Objects are at least 16 bytes apart; the high bits of the product
        // mix all the others.
        const auto bits = reinterpret_cast<std::uintptr_t>(key);
        return std::size_t((std::uint64_t(bits >> 4) * 0x9E3779B97F4A7C15ull) >> 20) & mask();
    }

    /// The slot of key, or the free slot where it would go.
    std::size_t probe(const void* key) const
    {
        std::size_t i = start(key);
        while (slots[i].key != nullptr && slots[i].key != key)
            i = (i + 1) & mask();
        return i;
    }

    void rebuild(std::size_t size)
    {
        std::vector<Slot> old(size, Slot{nullptr, Number()});
        old.swap(slots);
        for (const Slot& slot : old)
            if (slot.key != nullptr)
                slots[probe(slot.key)] = slot;
    }

    std::vector<Slot> slots;
    std::size_t taken = 0;
};
