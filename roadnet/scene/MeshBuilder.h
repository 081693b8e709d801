#pragma once

#include "roadnet/scene/ListView.h"
#include "roadnet/scene/MeshBuffers.h"

#include <OgrePrerequisites.h>

#include <string>
#include <vector>

/// Collects the geometry of many small scene pieces (junction surfaces, road
/// quads, pavements, walls and roofs) per material and turns it into one
/// manual mesh with one sub-mesh per material, adding the tangents that
/// normal mapping needs.
///
/// The builder keeps pointers to the lists it is given, not copies: they
/// must stay alive and unchanged until build() returns.
class MeshBuilder
{
public:
    /// 8 floats per vertex: position x, y, z, normal x, y, z, texture u, v.
    typedef std::vector<float> VertexList;
    /// 3 indices per triangle, counted from the first vertex of the
    /// vertex list it comes with.
    typedef std::vector<Ogre::uint16> IndexList;

    static constexpr size_t FLOATS_PER_VERTEX = 8;
    /// A built vertex adds a tangent (three floats) to the 8 given.
    static constexpr size_t FLOATS_PER_BUILT_VERTEX = 11;

    /// An empty builder for the mesh meshName in the resource group group;
    /// loader is handed to the mesh manager (the scene object that owns the
    /// mesh). With kept, the sub-meshes write into the buffers of the last
    /// build where they fit, and kept holds this build's buffers afterwards.
    MeshBuilder(const std::string& meshName, const std::string& group,
                Ogre::ManualResourceLoader* loader, MeshBuffers* kept = nullptr);

    /// Adds one piece of geometry drawn with material. A piece with an
    /// index beyond its own vertices is logged and left out.
    void addGeometry(const Ogre::Material* material, const VertexList* vertices,
                     const IndexList* indices);
    /// The same for lists held elsewhere (an arena).
    void addGeometry(const Ogre::Material* material, ListView<float> vertices, ListView<Ogre::uint16> indices);

    /// Creates the mesh, fills one sub-mesh per material in the order in
    /// which the materials were first given to addGeometry, and loads it. A material whose pieces hold no
    /// triangle gets no sub-mesh. The sub-mesh's indices are 16-bit, or
    /// 32-bit when its material's pieces hold more than 65,536 vertices.
    void build();

private:
    /// A piece as its lists held it when it was given: reading the lists
    /// again at build, one per building scattered through memory, would cost
    /// a cache miss each.
    struct Part
    {
        const float* vertices;
        size_t vertexCount;
        const Ogre::uint16* indices;
        size_t triangleCount;
    };
    typedef std::vector<Part> PartList;
    struct MaterialParts
    {
        const Ogre::Material* material;
        PartList parts;
    };

    void buildSubMesh(Ogre::Mesh& mesh, const Ogre::Material* material, const PartList& pieces,
                      Ogre::AxisAlignedBox& bounds);
    /// The vertex buffer of the next sub-mesh: the kept one where it fits.
    Ogre::HardwareVertexBufferSharedPtr vertexBuffer(size_t vertexSize, size_t vertexCount);
    /// The index buffer of the next sub-mesh: the kept one where it fits.
    Ogre::HardwareIndexBufferSharedPtr indexBuffer(Ogre::HardwareIndexBuffer::IndexType type, size_t indexCount);
    /// Writes the pieces one after the other while each one's lists are in
    /// cache: its triangles (finding its tangents), then its vertices, each
    /// written once.
    template <typename Index>
    static void writeParts(const PartList& pieces, Index* indexOut, float* vertexOut, Ogre::AxisAlignedBox& bounds);

    std::string meshName;
    std::string group;
    Ogre::ManualResourceLoader* loader;
    MeshBuffers* kept;
    /// This build's buffers, so far.
    MeshBuffers made;
    /// The materials in the order of their first use, each with its parts.
    std::vector<MaterialParts> parts;
};
