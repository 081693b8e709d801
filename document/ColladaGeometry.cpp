// The geometries of the exported meshes and the nodes that place them.

#include "document/ColladaDoc.h"

#include "document/ColladaText.h"
#include "document/XmlElements.h"

#include <OgreHardwareBufferManager.h>
#include <OgreLogManager.h>
#include <OgreMesh.h>
#include <OgreSceneNode.h>
#include <OgreSubMesh.h>

#include <algorithm>
#include <cstring>

namespace
{
/// What the geometry of one sub-mesh is written from: number texts in which
/// every number is followed by one space.
struct SubMeshValues
{
    // The number of vertices that can be read from the position buffer, counted from the data's
    // first vertex. Every corner index must lie below it.
    size_t vertexCount = 0;
    std::string positions;
    std::string normals;   // empty when the sub-mesh has none
    std::string texCoords; // empty when the sub-mesh has none
    size_t triangleCount = 0;
    // The number of triangles left out because a corner lies at or beyond vertexCount.
    size_t droppedTriangles = 0;
    std::string indices;
};

void logMessage(const std::string& message)
{
    Ogre::LogManager::getSingleton().logMessage(message);
}

/// How many vertices of buffer lie from data's first vertex on.
size_t verticesFromStart(const Ogre::VertexData& data, const Ogre::HardwareVertexBuffer& buffer)
{
    // For example, a buffer of 100 vertices with vertexStart 40 gives 60. A vertexStart of 120
    // gives 0 instead of wrapping the unsigned difference.
    return buffer.getNumVertices() > data.vertexStart ? buffer.getNumVertices() - data.vertexStart : 0;
}

/// The element of semantic (index 0) when it holds at least components
/// floats inside the vertex of a bound buffer; null otherwise.
const Ogre::VertexElement* floatElement(const Ogre::VertexData& data, Ogre::VertexElementSemantic semantic,
                                        size_t components)
{
    const Ogre::VertexElement* element = data.vertexDeclaration->findElementBySemantic(semantic, 0);
    if (!element || Ogre::VertexElement::getBaseType(element->getType()) != Ogre::VET_FLOAT1
        || Ogre::VertexElement::getTypeCount(element->getType()) < components
        || !data.vertexBufferBinding->isBufferBound(element->getSource()))
        return nullptr;
    const size_t vertexSize = data.vertexBufferBinding->getBuffer(element->getSource())->getVertexSize();
    // The element must end inside one vertex. A 3-float position at offset 12 in a 24-byte vertex
    // ends at 24 and is kept.
    return element->getOffset() + components * sizeof(float) <= vertexSize ? element : nullptr;
}

/// Appends the first components floats of the element of semantic for the
/// first count vertices of data, read through the buffer's readData (the
/// buffers are static and may not be mapped for reading). Appends nothing
/// when the element is unusable or its buffer holds fewer vertices.
void appendElementValues(const Ogre::VertexData& data, Ogre::VertexElementSemantic semantic,
                         size_t components, size_t count, std::string& text)
{
    const Ogre::VertexElement* element = floatElement(data, semantic, components);
    if (!element)
        return;
    const Ogre::HardwareVertexBufferSharedPtr& buffer = data.vertexBufferBinding->getBuffer(element->getSource());
    // If the buffer holds fewer vertices than requested, the whole element is skipped rather than
    // written short. A normal or texture stream in a smaller buffer is therefore simply left out.
    if (verticesFromStart(data, *buffer) < count)
        return;
    const size_t vertexSize = buffer->getVertexSize();
    // Only the requested range is read: count vertices starting at vertexStart. The check above
    // guarantees that this range lies inside the buffer.
    std::vector<unsigned char> bytes(count * vertexSize);
    buffer->readData(data.vertexStart * vertexSize, bytes.size(), bytes.data());
    for (size_t vertex = 0; vertex < count; ++vertex)
    {
        const unsigned char* values = bytes.data() + vertex * vertexSize + element->getOffset();
        for (size_t component = 0; component < components; ++component)
        {
            float value;
            // memcpy reads floats that may sit at any byte offset, without an unaligned access.
            std::memcpy(&value, values + component * sizeof(float), sizeof value);
            appendReal(text, value);
            text += ' ';
        }
    }
}

/// How many vertices data holds in the buffer of its positions; 0 without
/// usable positions.
size_t readableVertexCount(const Ogre::VertexData& data)
{
    const Ogre::VertexElement* position = floatElement(data, Ogre::VES_POSITION, 3);
    if (!position)
        return 0;
    // The smaller of the declared count and what the position buffer actually holds.
    return std::min(data.vertexCount,
                    verticesFromStart(data, *data.vertexBufferBinding->getBuffer(position->getSource())));
}

Ogre::uint32 indexAt(const std::vector<unsigned char>& bytes, size_t i, size_t indexSize)
{
    // Any index size other than 16 bits is read as 32 bits.
    if (indexSize == sizeof(Ogre::uint16))
    {
        Ogre::uint16 index;
        std::memcpy(&index, bytes.data() + i * indexSize, sizeof index);
        return index;
    }
    Ogre::uint32 index;
    std::memcpy(&index, bytes.data() + i * indexSize, sizeof index);
    return index;
}

/// Appends the whole triangles of data's index range (from its first index,
/// within the buffer) whose corners all lie below vertexCount, counting them
/// and the triangles left out.
void appendTriangles(const Ogre::IndexData& data, size_t vertexCount, SubMeshValues& values)
{
    const Ogre::HardwareIndexBufferSharedPtr& buffer = data.indexBuffer;
    if (!buffer || buffer->getNumIndexes() <= data.indexStart)
        return;
    // The count is clipped to the indexes left in the buffer and rounded down to whole triangles.
    // With indexStart 95 in a 100-index buffer and indexCount 10, only 5 indexes remain, which
    // gives 3 corners.
    const size_t corners = std::min(data.indexCount, buffer->getNumIndexes() - data.indexStart) / 3 * 3;
    const size_t indexSize = buffer->getIndexSize();
    std::vector<unsigned char> bytes(corners * indexSize);
    // When there are no whole triangles, no read is made.
    if (corners > 0)
        buffer->readData(data.indexStart * indexSize, bytes.size(), bytes.data());
    for (size_t first = 0; first < corners; first += 3)
    {
        const Ogre::uint32 triangle[3] = {indexAt(bytes, first, indexSize), indexAt(bytes, first + 1, indexSize),
                                          indexAt(bytes, first + 2, indexSize)};
        // One corner outside the readable vertices drops the whole triangle, so the p list never
        // names a vertex that no source holds.
        if (std::any_of(triangle, triangle + 3, [vertexCount](Ogre::uint32 i) { return i >= vertexCount; }))
        {
            ++values.droppedTriangles;
            continue;
        }
        for (Ogre::uint32 index : triangle)
        {
            appendUnsigned(values.indices, index);
            values.indices += ' ';
        }
        ++values.triangleCount;
    }
}

SubMeshValues readSubMesh(const Ogre::SubMesh& subMesh)
{
    SubMeshValues values;
    const Ogre::VertexData& data = *subMesh.vertexData;
    values.vertexCount = readableVertexCount(data);
    // Without usable positions nothing else is read, so triangleCount stays 0 and the caller
    // leaves the sub-mesh out.
    if (values.vertexCount == 0)
        return values;
    appendElementValues(data, Ogre::VES_POSITION, 3, values.vertexCount, values.positions);
    appendElementValues(data, Ogre::VES_NORMAL, 3, values.vertexCount, values.normals);
    appendElementValues(data, Ogre::VES_TEXTURE_COORDINATES, 2, values.vertexCount, values.texCoords);
    appendTriangles(*subMesh.indexData, values.vertexCount, values);
    return values;
}

std::string idOf(const TiXmlElement* element)
{
    // Called only on elements whose id was set just before. It returns the id actually written,
    // suffix included.
    return *element->Attribute(std::string("id"));
}
} // namespace

void ColladaDoc::addMesh(Ogre::MeshPtr mesh)
{
    for (const WrittenGeometry& geometry : addGeometry(mesh))
    {
        TiXmlElement* node = appendChildElement(visualScene, "node");
        // The node has no translate or rotate, so it places the geometry with no transform.
        // Geometry "city0" gets the node id "city0node".
        node->SetAttribute("id", newId(geometry.id + "node"));
        node->SetAttribute("type", "NODE");
        node->LinkEndChild(createInstanceGeometry(geometry));
    }
}

void ColladaDoc::addSceneNodeMesh(Ogre::SceneNode* node, Ogre::MeshPtr mesh)
{
    for (const WrittenGeometry& geometry : addGeometry(mesh))
    {
        // Each geometry gets a fresh copy of the scene node's element. When a mesh has several
        // geometries, the later node ids get suffixes such as "-2".
        TiXmlElement* element = createNode(node);
        element->LinkEndChild(createInstanceGeometry(geometry));
        visualScene->LinkEndChild(element);
    }
}

std::vector<ColladaDoc::WrittenGeometry> ColladaDoc::addGeometry(const Ogre::MeshPtr& mesh)
{
    std::vector<WrittenGeometry> written;
    // The counter is an unsigned short, the same type as the sub-mesh count.
    for (unsigned short i = 0; i < mesh->getNumSubMeshes(); ++i)
    {
        const Ogre::SubMesh& subMesh = *mesh->getSubMesh(i);
        if (subMesh.useSharedVertices)
        {
            logMessage("down with shared vertices");
            continue;
        }
        // The wanted id is the mesh name followed by the index, so mesh "city1" sub-mesh 1 and
        // mesh "city" sub-mesh 11 both want "city11". newId makes the later one "city11-2".
        WrittenGeometry geometry = addSubMeshGeometry(subMesh, mesh->getName() + std::to_string(i));
        // An empty id means the sub-mesh was left out, and addMesh and addSceneNodeMesh then place
        // nothing for it.
        if (!geometry.id.empty())
            written.push_back(std::move(geometry));
    }
    return written;
}

ColladaDoc::WrittenGeometry ColladaDoc::addSubMeshGeometry(const Ogre::SubMesh& subMesh,
                                                           const std::string& wantedId)
{
    // vertexData is checked here because readSubMesh dereferences it without a check.
    if (subMesh.operationType != Ogre::RenderOperation::OT_TRIANGLE_LIST || !subMesh.vertexData)
    {
        logMessage("ColladaDoc: " + wantedId + " left out: not a triangle list with vertices of its own");
        return {};
    }
    const SubMeshValues values = readSubMesh(subMesh);
    if (values.droppedTriangles > 0)
        logMessage("ColladaDoc: " + std::to_string(values.droppedTriangles) + " triangles of " + wantedId
                   + " left out: a corner beyond the vertices");
    // If triangleCount is above 0, vertexCount was above 0 and the positions were appended, so
    // positionsId below is never empty.
    if (values.triangleCount == 0)
    {
        logMessage("ColladaDoc: " + wantedId + " left out: no positions or no whole triangle");
        return {};
    }

    const std::string geometryId = newId(wantedId);
    TiXmlElement* geometry = appendChildElement(geometryLibrary, "geometry");
    geometry->SetAttribute("id", geometryId);
    TiXmlElement* mesh = appendChildElement(geometry, "mesh");
    // An empty stream writes no source and yields an empty id, which createTriangles then leaves
    // out as an input. A non-empty stream yields the id that newId actually gave it.
    const auto linkSource = [&](const std::string& id, const std::string& letters, const std::string& text) {
        if (text.empty())
            return std::string();
        TiXmlElement* source = createSource(id, values.vertexCount, letters, text);
        mesh->LinkEndChild(source);
        return idOf(source);
    };
    const std::string positionsId = linkSource(geometryId + "Pos", "XYZ", values.positions);
    const std::string normalsId = linkSource(geometryId + "Norm", "XYZ", values.normals);
    const std::string texCoordsId = linkSource(geometryId + "Tex", "ST", values.texCoords);
    // The vertices element comes after the sources and before the triangles, in the order a
    // COLLADA mesh requires.
    TiXmlElement* vertices = appendChildElement(mesh, "vertices");
    vertices->SetAttribute("id", newId(geometryId + "-vertices"));
    vertices->LinkEndChild(createInput("POSITION", "#" + positionsId));

    // This is the first point that can write the material. It happens only for a geometry that is
    // kept.
    const std::string materialId = materialSymbol(subMesh.getMaterialName());
    mesh->LinkEndChild(
        createTriangles(materialId, values.triangleCount, values.indices, idOf(vertices), normalsId, texCoordsId));
    return {geometryId, materialId};
}

TiXmlElement* ColladaDoc::createInstanceGeometry(const WrittenGeometry& geometry) const
{
    TiXmlElement* instance = new TiXmlElement("instance_geometry");
    instance->SetAttribute("url", "#" + geometry.id);
    const auto material = writtenMaterials.find(geometry.material);
    // A material id missing from writtenMaterials gets no bind_material, so the instance is left
    // unbound.
    if (material == writtenMaterials.end())
        return instance;
    TiXmlElement* binding =
        appendChildElement(appendChildElement(appendChildElement(instance, "bind_material"), "technique_common"),
                           "instance_material");
    binding->SetAttribute("symbol", geometry.material);
    binding->SetAttribute("target", "#" + geometry.material);
    const std::string& textureChannel = material->second;
    // The channel is recorded only for a material whose effect samples a texture. It is bound to
    // the triangles' TEXCOORD input, set 0.
    if (!textureChannel.empty())
    {
        TiXmlElement* input = appendChildElement(binding, "bind_vertex_input");
        input->SetAttribute("semantic", textureChannel);
        input->SetAttribute("input_semantic", "TEXCOORD");
        input->SetAttribute("input_set", "0");
    }
    return instance;
}

TiXmlElement* ColladaDoc::createTriangles(const std::string& materialId, size_t triangleCount,
                                          const std::string& indices, const std::string& verticesId,
                                          const std::string& normalsId, const std::string& texCoordsId)
{
    TiXmlElement* triangles = new TiXmlElement("triangles");
    if (!materialId.empty())
        triangles->SetAttribute("material", materialId);
    triangles->SetAttribute("count", std::to_string(triangleCount));
    // Every input uses offset 0, so each corner's single index in p selects the position, normal
    // and texture coordinate alike, three indices per triangle.
    TiXmlElement* vertexInput = createInput("VERTEX", "#" + verticesId);
    vertexInput->SetAttribute("offset", "0");
    triangles->LinkEndChild(vertexInput);
    if (!normalsId.empty())
    {
        TiXmlElement* normalInput = createInput("NORMAL", "#" + normalsId);
        normalInput->SetAttribute("offset", "0");
        triangles->LinkEndChild(normalInput);
    }
    if (!texCoordsId.empty())
    {
        TiXmlElement* texCoordInput = createInput("TEXCOORD", "#" + texCoordsId);
        texCoordInput->SetAttribute("set", "0");
        texCoordInput->SetAttribute("offset", "0");
        triangles->LinkEndChild(texCoordInput);
    }
    appendTextElement(triangles, "p", indices);
    return triangles;
}

TiXmlElement* ColladaDoc::createSource(const std::string& id, size_t count, const std::string& letters,
                                       const std::string& values)
{
    TiXmlElement* source = new TiXmlElement("source");
    const std::string sourceId = newId(id);
    source->SetAttribute("id", sourceId);
    TiXmlElement* array = appendTextElement(source, "float_array", values);
    const std::string arrayId = newId(sourceId + "-array");
    array->SetAttribute("id", arrayId);
    // The array count is the value count, not the vertex count. For example, 4 vertices with "XYZ"
    // give 12 and a stride of 3.
    array->SetAttribute("count", std::to_string(count * letters.size()));
    TiXmlElement* accessor = appendChildElement(appendChildElement(source, "technique_common"), "accessor");
    accessor->SetAttribute("source", "#" + arrayId);
    accessor->SetAttribute("count", std::to_string(count));
    accessor->SetAttribute("stride", std::to_string(letters.size()));
    // Each letter names one component, so "ST" gives two params for the texture coordinates.
    for (char letter : letters)
    {
        TiXmlElement* param = appendChildElement(accessor, "param");
        param->SetAttribute("name", std::string(1, letter));
        param->SetAttribute("type", "float");
    }
    return source;
}

TiXmlElement* ColladaDoc::createInput(const std::string& semantic, const std::string& source)
{
    TiXmlElement* input = new TiXmlElement("input");
    input->SetAttribute("semantic", semantic);
    input->SetAttribute("source", source);
    return input;
}
