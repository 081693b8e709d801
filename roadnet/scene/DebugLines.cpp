/*
 * Points and their index pairs gather in two lists and go into the manual object as one line-list
 * section when the next line or outline would push the points past SECTION_VERTICES, or when flush
 * is called. Lines added after the last flush are not drawn until flush is called again.
 */
#include "roadnet/scene/DebugLines.h"

#include <OgreManualObject.h>

#include <utility>

DebugLines::DebugLines(Ogre::ManualObject& object, std::string material)
    : object(object), material(std::move(material))
{
}

void DebugLines::add(const Ogre::Vector3& a, const Ogre::Vector3& b)
{
    makeRoom(2);
    // Indices count from the section's first vertex and restart at 0 after each flush: with 10
    // points already held, the line gets indices 10 and 11.
    const auto start = Ogre::uint32(points.size());
    points.push_back(a);
    points.push_back(b);
    indices.push_back(start);
    indices.push_back(start + 1);
}

void DebugLines::addClosed(const Ogre::Vector3* first, std::size_t count)
{
    makeRoom(count);
    const auto start = Ogre::uint32(points.size());
    points.insert(points.end(), first, first + count);
    for (std::size_t i = 0; i < count; ++i)
    {
        indices.push_back(start + Ogre::uint32(i));
        // The last point pairs with start, closing the outline: with count 3 the pairs are (s,
        // s+1), (s+1, s+2), (s+2, s).
        indices.push_back(start + Ogre::uint32(i + 1 < count ? i + 1 : 0));
    }
}

void DebugLines::makeRoom(std::size_t count)
{
    if (points.size() + count > SECTION_VERTICES)
        flush();
}

void DebugLines::flush()
{
    if (points.empty())
        return;
    object.begin(material, Ogre::RenderOperation::OT_LINE_LIST);
    for (const Ogre::Vector3& p : points)
        object.position(p);
    for (const Ogre::uint32 index : indices)
        object.index(index);
    object.end();
    points.clear();
    indices.clear();
}
