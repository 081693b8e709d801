#pragma once

#include <OgrePrerequisites.h>
#include <OgreVector.h>

#include <cstddef>
#include <string>
#include <vector>

/// Lines of one material drawn into a manual object as indexed line lists,
/// in sections of at most SECTION_VERTICES vertices (a longer outline gets a
/// section of its own). The engine gives every section a render operation and
/// buffers of its own, a kilobyte or more, and builds a section in scratch
/// buffers as large as the section, which the object keeps: a section per
/// lot or per step would multiply the first cost by hundreds of thousands,
/// one section for a whole cell the second by its millions of vertices. The
/// engine draws the sections of one material together whatever their order,
/// so the lines look the same however they are cut into sections.
class DebugLines
{
public:
    static constexpr std::size_t SECTION_VERTICES = 65536;

    /// Lines of material drawn into object (not owned).
    DebugLines(Ogre::ManualObject& object, std::string material);

    DebugLines(const DebugLines&) = delete;
    DebugLines& operator=(const DebugLines&) = delete;

    /// Adds the line from a to b.
    void add(const Ogre::Vector3& a, const Ogre::Vector3& b);
    /// Adds the closed outline of the count points from first: each point
    /// joined to the next, the last to the first.
    void addClosed(const Ogre::Vector3* first, std::size_t count);
    /// Draws the lines added since the last section, if any, as a section.
    void flush();

private:
    /// Draws the lines added so far when count more points would not fit
    /// in their section.
    void makeRoom(std::size_t count);

    Ogre::ManualObject& object;
    std::string material;
    std::vector<Ogre::Vector3> points;
    std::vector<Ogre::uint32> indices;
};
