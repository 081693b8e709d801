#pragma once

// Everything a cell generated, written as bytes in a fixed order: the grown
// graph, the blocks' lots, pavements and buildings, and the built meshes.
// Shared by the determinism test (which compares two processes' files) and
// the cell digest tool (which hashes it); needs no test framework.

#include "roadnet/cell/Building.h"
#include "roadnet/cell/WorldBlock.h"
#include "roadnet/cell/WorldCell.h"
#include "roadnet/graph/SimpleRoad.h"

#include <OgreEntity.h>
#include <OgreHardwareIndexBuffer.h>
#include <OgreHardwareVertexBuffer.h>
#include <OgreMesh.h>
#include <OgreSubMesh.h>

#include <cstdint>
#include <ostream>
#include <streambuf>
#include <string>
#include <unordered_map>
#include <vector>

namespace cellnet
{
/// Writes values as their bytes to a stream.
class CellOutput
{
public:
    explicit CellOutput(std::ostream& out) : out(out) {}

    template <typename T>
    void write(const T& value)
    {
        out.write(reinterpret_cast<const char*>(&value), sizeof(T));
    }

    /// The size of the list, then its elements.
    template <typename T>
    void writeAll(ListView<T> values)
    {
        write(values.size());
        writeBytes(values.data(), values.size() * sizeof(T));
    }

    template <typename T>
    void writeAll(const std::vector<T>& values)
    {
        writeAll(ListView<T>(values.data(), values.size()));
    }

    void write(const Ogre::Vector3& p)
    {
        write(p.x);
        write(p.y);
        write(p.z);
    }

    void write(const std::string& text)
    {
        write(text.size());
        writeBytes(text.data(), text.size());
    }

    void writeBytes(const void* data, size_t size)
    {
        out.write(static_cast<const char*>(data), std::streamsize(size));
    }

    /// Vertices in list order, then every road as the positions of its ends
    /// in that order and whether it is secondary.
    void writeGraph(const RoadGraph& graph)
    {
        std::unordered_map<const NodeInterface*, size_t> index;
        for (RoadGraph::Vertex v : boost::make_iterator_range(boost::vertices(graph)))
        {
            index.emplace(graph[v], index.size());
            write(graph[v]->getPosition3D());
        }
        for (const RoadGraph::Edge& edge : boost::make_iterator_range(boost::edges(graph)))
        {
            write(index.at(graph[boost::source(edge, graph)]));
            write(index.at(graph[boost::target(edge, graph)]));
            write(dynamic_cast<SimpleRoad*>(graph[edge]) != nullptr);
        }
    }

    /// Per block: the recorded lot outlines, the pavement's pieces, then the
    /// buildings' lists.
    void writeBlocks(const std::vector<WorldBlock*>& blocks)
    {
        write(blocks.size());
        for (const WorldBlock* block : blocks)
        {
            for (size_t lot = 0; lot < block->getLotCount(); ++lot)
                for (const Ogre::Vector3& p : block->getLot(lot))
                    write(p);
            for (size_t piece = 0; piece < block->getPavementVertices().size(); ++piece)
            {
                writeAll(block->getPavementVertices()[piece]);
                writeAll(block->getPavementIndices()[piece]);
            }
            for (const Building* building : block->getBuildings())
            {
                writeAll(building->getVertices());
                writeAll(building->getIndices());
            }
        }
    }

    /// The mesh of an entity (nothing but a flag without one): its bounds,
    /// then per sub-mesh its material name, vertex buffer and index buffer.
    void writeMesh(const Ogre::Entity* entity)
    {
        write(entity != nullptr);
        if (!entity)
            return;
        const Ogre::MeshPtr& mesh = entity->getMesh();
        write(mesh->getBounds().getMinimum());
        write(mesh->getBounds().getMaximum());
        write(mesh->getNumSubMeshes());
        for (const Ogre::SubMesh* subMesh : mesh->getSubMeshes())
        {
            write(subMesh->getMaterialName());
            Ogre::HardwareVertexBuffer& vertices = *subMesh->vertexData->vertexBufferBinding->getBuffer(0);
            writeBuffer(vertices, subMesh->vertexData->vertexCount * vertices.getVertexSize());
            Ogre::HardwareIndexBuffer& indices = *subMesh->indexData->indexBuffer;
            writeBuffer(indices, subMesh->indexData->indexCount * indices.getIndexSize());
        }
    }

private:
    /// The size in bytes of what the mesh uses of the buffer, then those bytes.
    void writeBuffer(Ogre::HardwareBuffer& buffer, size_t size)
    {
        write(size);
        writeBytes(buffer.lock(0, size, Ogre::HardwareBuffer::HBL_READ_ONLY), size);
        buffer.unlock();
    }

    std::ostream& out;
};

/// A stream buffer that keeps nothing but the 64-bit FNV-1a hash of the
/// bytes written through it, and their number.
class HashBuffer : public std::streambuf
{
public:
    std::uint64_t hash() const { return value; }
    std::uint64_t size() const { return length; }

protected:
    std::streamsize xsputn(const char* data, std::streamsize count) override
    {
        for (std::streamsize i = 0; i < count; ++i)
            value = (value ^ std::uint64_t(static_cast<unsigned char>(data[i]))) * 0x100000001b3ull;
        length += std::uint64_t(count);
        return count;
    }

    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        const char byte = traits_type::to_char_type(c);
        xsputn(&byte, 1);
        return c;
    }

private:
    std::uint64_t value = 0xcbf29ce484222325ull;
    std::uint64_t length = 0;
};
} // namespace cellnet
