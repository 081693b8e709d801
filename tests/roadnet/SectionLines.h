#pragma once

// The lines a section of a manual object draws, read back from its buffers
// (the headless engine keeps them in memory): what the user sees of a debug
// drawing, whichever way the section holds it.

#include <OgreHardwareIndexBuffer.h>
#include <OgreHardwareVertexBuffer.h>
#include <OgreManualObject.h>

#include <utility>
#include <vector>

namespace cellnet
{
using Line = std::pair<Ogre::Vector3, Ogre::Vector3>;

/// The positions of the section's vertices, in order.
inline std::vector<Ogre::Vector3> sectionPositions(const Ogre::VertexData& vertices)
{
    const Ogre::VertexElement* element = vertices.vertexDeclaration->findElementBySemantic(Ogre::VES_POSITION);
    const Ogre::HardwareVertexBufferSharedPtr buffer = vertices.vertexBufferBinding->getBuffer(element->getSource());
    Ogre::HardwareBufferLockGuard lock(buffer, Ogre::HardwareBuffer::HBL_READ_ONLY);
    std::vector<Ogre::Vector3> positions;
    for (size_t v = vertices.vertexStart; v < vertices.vertexStart + vertices.vertexCount; ++v)
    {
        float* p = nullptr;
        element->baseVertexPointerToElement(static_cast<char*>(lock.pData) + v * buffer->getVertexSize(), &p);
        positions.emplace_back(p[0], p[1], p[2]);
    }
    return positions;
}

/// The order in which the section takes its vertices: its indices, or every
/// vertex once when it has none.
inline std::vector<size_t> sectionOrder(const Ogre::RenderOperation& op)
{
    std::vector<size_t> order;
    if (!op.useIndexes || !op.indexData)
    {
        for (size_t v = 0; v < op.vertexData->vertexCount; ++v)
            order.push_back(v);
        return order;
    }
    const Ogre::IndexData& data = *op.indexData;
    Ogre::HardwareBufferLockGuard lock(data.indexBuffer, Ogre::HardwareBuffer::HBL_READ_ONLY);
    for (size_t i = data.indexStart; i < data.indexStart + data.indexCount; ++i)
        order.push_back(data.indexBuffer->getType() == Ogre::HardwareIndexBuffer::IT_16BIT
                            ? static_cast<const Ogre::uint16*>(lock.pData)[i]
                            : static_cast<const Ogre::uint32*>(lock.pData)[i]);
    return order;
}

/// The lines of a line list or a line strip section, in drawing order.
inline std::vector<Line> sectionLines(Ogre::ManualObject::ManualObjectSection& section)
{
    const Ogre::RenderOperation& op = *section.getRenderOperation();
    const std::vector<Ogre::Vector3> positions = sectionPositions(*op.vertexData);
    const std::vector<size_t> order = sectionOrder(op);
    const size_t step = op.operationType == Ogre::RenderOperation::OT_LINE_LIST ? 2 : 1;
    std::vector<Line> lines;
    for (size_t i = 0; i + 1 < order.size(); i += step)
        lines.emplace_back(positions[order[i]], positions[order[i + 1]]);
    return lines;
}

/// The lines of a closed outline: each point to the next, the last to the first.
inline std::vector<Line> closedLines(const std::vector<Ogre::Vector3>& outline)
{
    std::vector<Line> lines;
    for (size_t i = 0; i < outline.size(); ++i)
        lines.emplace_back(outline[i], outline[(i + 1) % outline.size()]);
    return lines;
}
} // namespace cellnet
