/*
 * Writes the marker mesh file. buildColumn fills the positions and normals of a closed 16-sided
 * column of radius 7, from y -14 to 4. write copies them into static hardware buffers of a manual
 * mesh named node.mesh, sets its bounds and exports it with the mesh serializer. It then removes
 * the mesh from the mesh manager.
 */
#include "MarkerMesh.h"

#include <OgreHardwareBufferManager.h>
#include <OgreMaterialManager.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgreMeshSerializer.h>
#include <OgreSubMesh.h>

#include <cmath>
#include <vector>

namespace
{
const int sides = 16;
const float radius = 7.0f;
// The column is 18 high, with 14 below the origin and 4 above it.
const float bottom = -14.0f;
const float top = 4.0f;

// Each vertex is 24 bytes, laid out as position then normal, to match the two FLOAT3 elements
// declared at offsets 0 and 12 in write.
struct Vertex
{
    float x, y, z, nx, ny, nz;
};

/// Sides with outward normals, then the two caps, each a fan around its centre.
void buildColumn(std::vector<Vertex>& vertices, std::vector<Ogre::uint16>& indices)
{
    const double pi = 3.14159265358979323846;
    // There are sides + 1 pairs, and i % sides makes the last pair repeat the first angle, so the
    // side strip closes without indices wrapping back to 0.
    for (int i = 0; i <= sides; ++i)
    {
        const double a = 2.0 * pi * (i % sides) / sides;
        const auto c = static_cast<float>(std::cos(a)), s = static_cast<float>(std::sin(a));
        vertices.push_back({radius * c, bottom, radius * s, c, 0.0f, s});
        vertices.push_back({radius * c, top, radius * s, c, 0.0f, s});
    }
    for (int i = 0; i < sides; ++i)
    {
        // Vertex 2i is the bottom and 2i + 1 the top at angle i. Each quad gives (b, b+1, b+3) and
        // (b, b+3, b+2), so i = 0 uses 0, 1, 3 and 0, 3, 2.
        const auto b = static_cast<Ogre::uint16>(2 * i);
        indices.insert(indices.end(), {b, static_cast<Ogre::uint16>(b + 1), static_cast<Ogre::uint16>(b + 3),
                                       b, static_cast<Ogre::uint16>(b + 3), static_cast<Ogre::uint16>(b + 2)});
    }
    for (const float y : {top, bottom})
    {
        const float ny = y == top ? 1.0f : -1.0f;
        // Each cap gets its own vertices with axial normals, so the edge between side and cap
        // stays hard. centre is the first of 1 + sides vertices for this cap, which is 34 for the
        // top and 51 for the bottom.
        const auto centre = static_cast<Ogre::uint16>(vertices.size());
        vertices.push_back({0.0f, y, 0.0f, 0.0f, ny, 0.0f});
        for (int i = 0; i < sides; ++i)
        {
            // The bottom side vertex supplies x and z, and both rings share them.
            const Vertex& rim = vertices[2 * i];
            vertices.push_back({rim.x, y, rim.z, 0.0f, ny, 0.0f});
        }
        for (int i = 0; i < sides; ++i)
        {
            const auto a = static_cast<Ogre::uint16>(centre + 1 + i);
            // % sides links the last rim vertex back to the first, closing the fan.
            const auto b = static_cast<Ogre::uint16>(centre + 1 + (i + 1) % sides);
            // Counter-clockwise seen from outside: from above for the top, from below for the bottom.
            if (y == top)
                indices.insert(indices.end(), {centre, b, a});
            else
                indices.insert(indices.end(), {centre, a, b});
        }
    }
}
}

void MarkerMesh::write(const std::string& path)
{
    std::vector<Vertex> vertices;
    std::vector<Ogre::uint16> indices;
    buildColumn(vertices, indices);

    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual("node.mesh", "General");
    Ogre::SubMesh* sub = mesh->createSubMesh();
    // The sub-mesh uses vertex data of its own, not the mesh's shared data.
    sub->useSharedVertices = false;
    // The sub-mesh keeps a material only when one of that name exists: a stand-in
    // for the one the scripts define, so that the file names it.
    if (!Ogre::MaterialManager::getSingleton().resourceExists("tz/Default", "General"))
        Ogre::MaterialManager::getSingleton().create("tz/Default", "General");
    sub->setMaterialName("tz/Default", "General");
    sub->vertexData = new Ogre::VertexData();
    sub->vertexData->vertexStart = 0;
    sub->vertexData->vertexCount = vertices.size();
    Ogre::VertexDeclaration* declaration = sub->vertexData->vertexDeclaration;
    declaration->addElement(0, 0, Ogre::VET_FLOAT3, Ogre::VES_POSITION);
    declaration->addElement(0, 12, Ogre::VET_FLOAT3, Ogre::VES_NORMAL);

    auto& buffers = Ogre::HardwareBufferManager::getSingleton();
    Ogre::HardwareVertexBufferSharedPtr vertexBuffer =
        buffers.createVertexBuffer(sizeof(Vertex), vertices.size(), Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
    // The write covers the whole buffer, sizeof(Vertex) times the vertex count, and discards the
    // old contents.
    vertexBuffer->writeData(0, vertexBuffer->getSizeInBytes(), vertices.data(), true);
    sub->vertexData->vertexBufferBinding->setBinding(0, vertexBuffer);

    Ogre::HardwareIndexBufferSharedPtr indexBuffer = buffers.createIndexBuffer(
        Ogre::HardwareIndexBuffer::IT_16BIT, indices.size(), Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
    indexBuffer->writeData(0, indexBuffer->getSizeInBytes(), indices.data(), true);
    sub->indexData->indexBuffer = indexBuffer;
    sub->indexData->indexStart = 0;
    sub->indexData->indexCount = indices.size();

    // The box is the column's extent: x and z within 7 of the axis, and y from -14 to 4.
    mesh->_setBounds(Ogre::AxisAlignedBox(-radius, bottom, -radius, radius, top, radius));
    mesh->_setBoundingSphereRadius(Ogre::Vector3(radius, top - bottom, radius).length() / 2.0f);
    Ogre::MeshSerializer().exportMesh(mesh.get(), path);
    // Removing the manual mesh frees the name node.mesh in the mesh manager once the file is
    // written.
    Ogre::MeshManager::getSingleton().remove(mesh);
}
