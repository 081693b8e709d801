#include "roadnet/scene/MeshBuilder.h"

#include "roadnet/geometry/Float4.h"
#include "roadnet/geometry/Normalise.h"
#include "roadnet/memory/MemoryPages.h"
#include "roadnet/scene/SpareMeshBuffers.h"

#include <OgreHardwareBufferManager.h>
#include <OgreLogManager.h>
#include <OgreMaterial.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgreSubMesh.h>

#include <algorithm>
#include <cstring>
#include <limits>

static_assert(sizeof(float) == 4, "vertex lists hold 32-bit floats");

namespace
{
/// Whether a kept buffer of size elements serves one of needed elements.
bool bufferFits(size_t size, size_t needed)
{
    return size >= needed && size / 2 <= needed;
}

/// The buffer of kind for count elements the next piece of the build writes
/// into: the one at the same place among the buffers kept from the last
/// build when it is of kind and fits, else a spare one of the installed
/// store (takeSpare), else a new one; either way it is listed in made.
template <typename BufferPtr, typename Kind, typename Create>
BufferPtr keptOrNew(const std::vector<BufferPtr>* kept, std::vector<BufferPtr>& made, Kind kind, size_t count,
                    BufferPtr (SpareMeshBuffers::*takeSpare)(Kind, size_t), Create create)
{
    const size_t k = made.size();
    BufferPtr buffer;
    if (kept && k < kept->size() && holdsKind(*(*kept)[k], kind) && bufferFits(elementCount(*(*kept)[k]), count))
        buffer = (*kept)[k];
    else if (SpareMeshBuffers* spare = SpareMeshBuffers::installed())
        buffer = (spare->*takeSpare)(kind, count);
    if (!buffer)
        buffer = create();
    made.push_back(buffer);
    return buffer;
}

/// The tangent of a triangle from its positions and texture coordinates,
/// normalised; zero when the positions or coordinates give none. Written
/// into the loop over a part's triangles: a call cost a tenth of the mesh's
/// work.
inline __attribute__((always_inline)) Ogre::Vector3 triangleTangent(const float* a, const float* b, const float* c)
{
    const float dub = b[6] - a[6];
    const float dvb = b[7] - a[7];
    const float duc = c[6] - a[6];
    const float dvc = c[7] - a[7];
    const float det = dub * dvc - duc * dvb;
    const float r = det == 0.0f ? 1.0f : 1.0f / det;
    // ((b - a) dvc - (c - a) dvb) r, each component as the vector operators
    // compute it, three at once (the fourth lane, from the normal, is dropped).
    const Float4 pa = load4(a);
    const Float4 lanes = ((load4(b) - pa) * dvc - (load4(c) - pa) * dvb) * r;
    const Ogre::Vector3 tangent(lanes[0], lanes[1], lanes[2]);
    // Without a change of v every component is a zero (or not a number),
    // which normalising leaves as it is: spared its square root.
    if (dvb == 0.0f && dvc == 0.0f)
        return tangent;
    return normalised(tangent);
}

/// The box of the positions written so far, as merging them one by one into
/// an AxisAlignedBox makes it, kept in registers.
class PositionBounds
{
public:
    explicit PositionBounds(const Ogre::AxisAlignedBox& box)
        : empty(box.isNull()), merging(!box.isInfinite()), low(lanesOf(box.getMinimum())),
          high(lanesOf(box.getMaximum()))
    {
    }

    /// Merges the position at the start of vertex.
    void merge(const float* vertex)
    {
        // The fourth lane, the normal's x, is merged too and dropped.
        const Float4 p = load4(vertex);
        if (empty)
        {
            low = high = p;
            empty = false;
        }
        // The comparisons of Vector3::makeCeil and makeFloor, lane by lane.
        high = p > high ? p : high;
        low = p < low ? p : low;
    }

    /// Stores the box in box (the one it was made from, or a copy of it).
    void store(Ogre::AxisAlignedBox& box) const
    {
        if (merging && !empty)
            box.setExtents(Ogre::Vector3(low[0], low[1], low[2]), Ogre::Vector3(high[0], high[1], high[2]));
    }

private:
    static Float4 lanesOf(const Ogre::Vector3& v) { return Float4{v.x, v.y, v.z, 0.0f}; }

    bool empty;
    /// An infinite box stays so: what is merged into it is dropped.
    bool merging;
    Float4 low;
    Float4 high;
};

/// Copies count vertices into the built layout at out, each with its
/// tangent, one after the other, and merges their positions into bounds.
void writeVertices(const float* in, size_t count, const Ogre::Vector3* tangents, float* out,
                   PositionBounds& bounds)
{
    // A copy of the box stays in registers: bounds itself, for all the
    // compiler knows, could be overwritten by the stores at out, and was
    // stored and loaded again for every vertex.
    PositionBounds box = bounds;
    for (size_t i = 0; i < count; ++i)
    {
        // Copies of a fixed size, which the compiler writes inline.
        std::memcpy(out, in, MeshBuilder::FLOATS_PER_VERTEX * sizeof(float));
        std::memcpy(out + MeshBuilder::FLOATS_PER_VERTEX, tangents[i].ptr(), 3 * sizeof(float));
        box.merge(in);
        in += MeshBuilder::FLOATS_PER_VERTEX;
        out += MeshBuilder::FLOATS_PER_BUILT_VERTEX;
    }
    bounds = box;
}

/// How many parts ahead of the one being written the lists are asked for
/// from memory: the parts of one material lie among those of the others
/// (a cell's buildings' lists follow one another in its arena), too far
/// apart for the processor to foresee, and reading them one after the other
/// waited for memory at every part.
constexpr size_t PARTS_AHEAD = 8;

/// Asks for the cache lines of a part's vertices (vertexCount of them) and
/// of the first of its indices, to be read soon.
void prefetch(const float* vertices, size_t vertexCount, const Ogre::uint16* indices)
{
    constexpr size_t floatsPerLine = 64 / sizeof(float);
    for (size_t offset = 0; offset < vertexCount * MeshBuilder::FLOATS_PER_VERTEX; offset += floatsPerLine)
        __builtin_prefetch(vertices + offset);
    __builtin_prefetch(indices);
}

/// Writes the triangles at indexOut, raised by base (the vertices of the
/// parts before), and gives each triangle's three vertices the triangle's
/// tangent in tangents (so a shared vertex keeps the tangent of its last
/// triangle). Returns where the next part's indices go.
template <typename Index>
Index* writeTriangles(const float* vertices, const Ogre::uint16* indices, size_t triangleCount, size_t base,
                      Index* indexOut, Ogre::Vector3* tangents)
{
    for (size_t t = 0; t < triangleCount; ++t)
    {
        const size_t a = indices[3 * t];
        const size_t b = indices[3 * t + 1];
        const size_t c = indices[3 * t + 2];
        const Ogre::Vector3 tangent = triangleTangent(vertices + a * MeshBuilder::FLOATS_PER_VERTEX,
                                                      vertices + b * MeshBuilder::FLOATS_PER_VERTEX,
                                                      vertices + c * MeshBuilder::FLOATS_PER_VERTEX);
        indexOut[3 * t] = static_cast<Index>(base + a);
        indexOut[3 * t + 1] = static_cast<Index>(base + b);
        indexOut[3 * t + 2] = static_cast<Index>(base + c);
        tangents[a] = tangent;
        tangents[b] = tangent;
        tangents[c] = tangent;
    }
    return indexOut + 3 * triangleCount;
}
} // namespace

MeshBuilder::MeshBuilder(const std::string& meshName, const std::string& group,
                         Ogre::ManualResourceLoader* loader, MeshBuffers* kept)
    : meshName(meshName), group(group), loader(loader), kept(kept)
{
}

void MeshBuilder::addGeometry(const Ogre::Material* material, const VertexList* vertices,
                              const IndexList* indices)
{
    addGeometry(material, ListView<float>(vertices->data(), vertices->size()),
                ListView<Ogre::uint16>(indices->data(), indices->size()));
}

void MeshBuilder::addGeometry(const Ogre::Material* material, ListView<float> vertices,
                              ListView<Ogre::uint16> indices)
{
    auto entry = std::find_if(parts.begin(), parts.end(),
                              [material](const MaterialParts& p) { return p.material == material; });
    if (entry == parts.end())
        entry = parts.insert(parts.end(), MaterialParts{material, {}});
    // Checked now, while the lists are at hand: they stay unchanged until build.
    const size_t vertexCount = vertices.size() / FLOATS_PER_VERTEX;
    const bool inside = std::all_of(indices.begin(), indices.end(),
                                    [vertexCount](Ogre::uint16 i) { return i < vertexCount; });
    if (inside)
        entry->parts.push_back(Part{vertices.data(), vertexCount, indices.data(), indices.size() / 3});
    else
        Ogre::LogManager::getSingleton().logMessage(
            "MeshBuilder: geometry with an index beyond its vertices left out of " + meshName);
}

void MeshBuilder::build()
{
    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual(meshName, group, loader);
    Ogre::AxisAlignedBox bounds;
    for (const MaterialParts& materialParts : parts)
        buildSubMesh(*mesh, materialParts.material, materialParts.parts, bounds);

    if (kept)
        *kept = std::move(made);
    mesh->_setBounds(bounds, false);
    mesh->_setBoundingSphereRadius(
        bounds.isFinite() ? (bounds.getMaximum() - bounds.getMinimum()).length() / 2 : 0);
    mesh->load();
}

Ogre::HardwareVertexBufferSharedPtr MeshBuilder::vertexBuffer(size_t vertexSize, size_t vertexCount)
{
    return keptOrNew(kept ? &kept->vertices : nullptr, made.vertices, vertexSize, vertexCount,
                     &SpareMeshBuffers::takeVertexBuffer, [&] {
                         return Ogre::HardwareBufferManager::getSingleton().createVertexBuffer(
                             vertexSize, vertexCount, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, false);
                     });
}

Ogre::HardwareIndexBufferSharedPtr MeshBuilder::indexBuffer(Ogre::HardwareIndexBuffer::IndexType type,
                                                            size_t indexCount)
{
    return keptOrNew(kept ? &kept->indices : nullptr, made.indices, type, indexCount,
                     &SpareMeshBuffers::takeIndexBuffer, [&] {
                         return Ogre::HardwareBufferManager::getSingleton().createIndexBuffer(
                             type, indexCount, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, false);
                     });
}

void MeshBuilder::buildSubMesh(Ogre::Mesh& mesh, const Ogre::Material* material,
                               const PartList& pieces, Ogre::AxisAlignedBox& bounds)
{
    size_t vertexCount = 0;
    size_t triangleCount = 0;
    for (const Part& part : pieces)
    {
        vertexCount += part.vertexCount;
        triangleCount += part.triangleCount;
    }
    // Without triangles there is nothing to draw, and engines refuse empty buffers.
    if (vertexCount == 0 || triangleCount == 0)
        return;

    Ogre::SubMesh* subMesh = mesh.createSubMesh();
    subMesh->useSharedVertices = false;
    subMesh->vertexData = new Ogre::VertexData();
    subMesh->vertexData->vertexStart = 0;
    subMesh->vertexData->vertexCount = vertexCount;

    Ogre::VertexDeclaration* declaration = subMesh->vertexData->vertexDeclaration;
    size_t offset = 0;
    offset += declaration->addElement(0, offset, Ogre::VET_FLOAT3, Ogre::VES_POSITION).getSize();
    offset += declaration->addElement(0, offset, Ogre::VET_FLOAT3, Ogre::VES_NORMAL).getSize();
    offset += declaration->addElement(0, offset, Ogre::VET_FLOAT2, Ogre::VES_TEXTURE_COORDINATES, 0)
                  .getSize();
    declaration->addElement(0, offset, Ogre::VET_FLOAT3, Ogre::VES_TANGENT);

    const size_t vertexSize = declaration->getVertexSize(0);
    Ogre::HardwareVertexBufferSharedPtr vertices = vertexBuffer(vertexSize, vertexCount);
    float* vertexOut =
        static_cast<float*>(vertices->lock(0, vertexCount * vertexSize, Ogre::HardwareBuffer::HBL_DISCARD));
    // A large new buffer is written once, from end to end.
    adviseHugePages(vertexOut, vertexCount * vertexSize);

    // 16-bit indices address 65,536 vertices; a larger sub-mesh takes 32-bit ones.
    const bool wide = vertexCount > size_t(std::numeric_limits<Ogre::uint16>::max()) + 1;
    subMesh->indexData->indexStart = 0;
    subMesh->indexData->indexCount = 3 * triangleCount;
    subMesh->indexData->indexBuffer =
        indexBuffer(wide ? Ogre::HardwareIndexBuffer::IT_32BIT : Ogre::HardwareIndexBuffer::IT_16BIT,
                    3 * triangleCount);
    Ogre::HardwareIndexBuffer& indices = *subMesh->indexData->indexBuffer;
    void* indexOut =
        indices.lock(0, 3 * triangleCount * indices.getIndexSize(), Ogre::HardwareBuffer::HBL_DISCARD);
    if (wide)
        writeParts(pieces, static_cast<Ogre::uint32*>(indexOut), vertexOut, bounds);
    else
        writeParts(pieces, static_cast<Ogre::uint16*>(indexOut), vertexOut, bounds);

    indices.unlock();
    vertices->unlock();
    subMesh->vertexData->vertexBufferBinding->setBinding(0, vertices);

    // A material the media lack, or one the engine refuses, leaves the
    // geometry drawn with the engine's default material.
    const std::string materialName = material ? material->getName() : std::string();
    bool assigned = false;
    if (material)
    {
        try
        {
            subMesh->setMaterialName(materialName);
            assigned = true;
        }
        catch (const std::exception&)
        {
        }
    }
    if (!assigned)
        Ogre::LogManager::getSingleton().logMessage("set material exception" + materialName,
                                                    Ogre::LML_CRITICAL);
}

template <typename Index>
void MeshBuilder::writeParts(const PartList& pieces, Index* indexOut, float* vertexOut,
                             Ogre::AxisAlignedBox& bounds)
{
    // A part's tangents are found first, so that each built vertex is
    // written once, in order; kept from part to part.
    thread_local std::vector<Ogre::Vector3> tangents;
    PositionBounds box(bounds);
    size_t base = 0;
    for (size_t i = 0; i < pieces.size(); ++i)
    {
        const Part& part = pieces[i];
        if (i + PARTS_AHEAD < pieces.size())
            prefetch(pieces[i + PARTS_AHEAD].vertices, pieces[i + PARTS_AHEAD].vertexCount,
                     pieces[i + PARTS_AHEAD].indices);
        // Zero bits are zero tangents: cleared as bytes, without a loop over
        // the vectors (a list never filled has no storage to clear).
        tangents.resize(part.vertexCount);
        if (part.vertexCount != 0)
            std::memset(static_cast<void*>(tangents.data()), 0, part.vertexCount * sizeof(Ogre::Vector3));
        indexOut = writeTriangles(part.vertices, part.indices, part.triangleCount, base, indexOut, tangents.data());
        writeVertices(part.vertices, part.vertexCount, tangents.data(), vertexOut + base * FLOATS_PER_BUILT_VERTEX,
                      box);
        base += part.vertexCount;
    }
    box.store(bounds);
}
