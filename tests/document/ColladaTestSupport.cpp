/*
 * Gives the COLLADA tests TinyXML lookups by slash-separated path and by id, whole-file reads and
 * writes, sorted folder listings, captured runs of two external bash scripts, and Ogre meshes
 * built from flat float arrays. ColladaTest is the fixture. SetUpTestSuite registers the media
 * locations, and SetUp gives each test an empty folder named after it and a new scene manager.
 * TearDown destroys that manager, removes every mesh and material recorded by buildMesh, rawMesh
 * and createMaterial, and deletes the folder. The checker script must be named at compile time
 * through VELLUMAR_CHECK_DAE.
 */
#include "ColladaTestSupport.h"

#include "support/HeadlessEngine.h"

#include <OgreHardwareBufferManager.h>
#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreSubMesh.h>
#include <OgreTechnique.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#ifndef VELLUMAR_CHECK_DAE
#error "VELLUMAR_CHECK_DAE must name the COLLADA checker"
#endif

namespace collada_test
{
// Follows the first matching child element for each '/'-separated name, so
// "bind_material/technique_common" takes the first bind_material, then its first technique_common;
// a missing step or a null parent gives null.
const TiXmlElement* child(const TiXmlNode* parent, const std::string& path)
{
    const TiXmlNode* node = parent;
    std::istringstream names(path);
    std::string name;
    while (node && std::getline(names, name, '/'))
        node = node->FirstChildElement(name);
    return node ? node->ToElement() : nullptr;
}

// A null parent gives an empty list, so a failed child() lookup can be passed straight in.
std::vector<const TiXmlElement*> children(const TiXmlNode* parent, const std::string& name)
{
    std::vector<const TiXmlElement*> found;
    if (!parent)
        return found;
    for (const TiXmlElement* element = parent->FirstChildElement(name); element;
         element = element->NextSiblingElement(name))
        found.push_back(element);
    return found;
}

std::vector<std::string> childNames(const TiXmlNode* parent)
{
    std::vector<std::string> names;
    for (const TiXmlElement* element = parent ? parent->FirstChildElement() : nullptr; element;
         element = element->NextSiblingElement())
        names.push_back(element->ValueStr());
    return names;
}

namespace
{
// Pre-order, so ids come out in document order; node's own id is not included and duplicates are
// kept.
void collectIds(const TiXmlNode* node, std::vector<std::string>& found)
{
    for (const TiXmlElement* element = node->FirstChildElement(); element; element = element->NextSiblingElement())
    {
        if (const std::string* id = element->Attribute(std::string("id")))
            found.push_back(*id);
        collectIds(element, found);
    }
}

// Depth first in document order, returning the first match, so a repeated id resolves to its
// earliest element; node itself is never compared.
const TiXmlElement* findId(const TiXmlNode* node, const std::string& id)
{
    for (const TiXmlElement* element = node->FirstChildElement(); element; element = element->NextSiblingElement())
    {
        const std::string* own = element->Attribute(std::string("id"));
        if (own && *own == id)
            return element;
        if (const TiXmlElement* found = findId(element, id))
            return found;
    }
    return nullptr;
}
} // namespace

const TiXmlElement* byId(const TiXmlNode* root, const std::string& id)
{
    return findId(root, id);
}

std::vector<std::string> ids(const TiXmlNode* root)
{
    std::vector<std::string> found;
    collectIds(root, found);
    return found;
}

// A null element and an element without text both give the empty string, so the two cannot be told
// apart.
std::string text(const TiXmlElement* element)
{
    const char* value = element ? element->GetText() : nullptr;
    return value ? value : "";
}

std::string attribute(const TiXmlElement* element, const std::string& name)
{
    const std::string* value = element ? element->Attribute(name) : nullptr;
    return value ? *value : "";
}

// Binary mode keeps the bytes of copied images as they are; a file that cannot be opened reads as
// empty.
std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Only direct entries, by file name, sorted for ElementsAre; a missing folder makes
// directory_iterator throw.
std::vector<std::string> entries(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

namespace
{
/// What command prints on its standard output and error; status gets its
/// exit status (-1 when it cannot be started).
std::string commandOutput(const std::string& command, int& status)
{
    std::string output;
    // 2>&1 merges error output into the pipe, so notices like the checker's missing-package
    // message are captured.
    std::FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
    {
        status = -1;
        return "cannot start " + command;
    }
    char buffer[512];
    size_t length;
    while ((length = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, length);
    const int result = ::pclose(pipe);
    status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    return output;
}
} // namespace

CheckResult checkDae(const std::string& path)
{
    CheckResult result{false, false, ""};
    int status = 0;
    // Script and document path are each single-quoted, so a path with spaces such as "my city.dae"
    // reaches bash as one argument.
    result.output = commandOutput(std::string("bash '") + VELLUMAR_CHECK_DAE + "' '" + path + "'", status);
    result.passed = status == 0;
    // Missing packages count only on failure, and only when the output carries the "check-dae:
    // missing" marker.
    result.toolMissing = !result.passed && result.output.find("check-dae: missing") != std::string::npos;
    return result;
}

std::vector<std::string> materialImages(const std::string& path)
{
    int status = 0;
    const std::string output =
        commandOutput(std::string("bash '") + VELLUMAR_MATERIAL_IMAGES + "' '" + path + "'", status);
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    // On a non-zero exit the whole output is added once more after "failed: ", so no expected list
    // can match and the message shows it.
    if (status != 0)
        lines.push_back("failed: " + output);
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Each vertex is eight floats: position, an upward normal and texture coordinates equal to the
// offset from corner, so corner (8, 1, 0) with side 8 spans x 8 to 16, z 0 to 8 and coordinates 0
// to 8; the indices form two triangles sharing the diagonal from vertex 0 to 2.
Piece groundSquare(const std::string& material, const Ogre::Vector3& corner, float side)
{
    const float x = corner.x, y = corner.y, z = corner.z;
    return Piece{material,
                 {x, y, z, 0, 1, 0, 0, 0,
                  x + side, y, z, 0, 1, 0, side, 0,
                  x + side, y, z + side, 0, 1, 0, side, side,
                  x, y, z + side, 0, 1, 0, 0, side},
                 {0, 2, 1, 0, 3, 2}};
}

namespace
{
size_t floatsPerVertex(const RawSubMesh& raw)
{
    // Position always, plus three floats for a normal and two for texture coordinates: 8 with
    // both, 5 with coordinates only.
    return 3 + (raw.normals ? 3 : 0) + (raw.texCoords ? 2 : 0);
}

Ogre::VertexData* rawVertexData(const RawSubMesh& raw)
{
    auto* data = new Ogre::VertexData();
    Ogre::VertexDeclaration* declaration = data->vertexDeclaration;
    // Offsets accumulate from element sizes: position at byte 0, a normal at 12, coordinates at 24
    // after a normal or at 12 without one.
    size_t offset = declaration->addElement(0, 0, Ogre::VET_FLOAT3, Ogre::VES_POSITION).getSize();
    if (raw.normals)
        offset += declaration->addElement(0, offset, Ogre::VET_FLOAT3, Ogre::VES_NORMAL).getSize();
    if (raw.texCoords)
        declaration->addElement(0, offset, Ogre::VET_FLOAT2, Ogre::VES_TEXTURE_COORDINATES, 0);
    const size_t total = raw.vertices.size() / floatsPerVertex(raw);
    data->vertexStart = raw.vertexStart;
    // size_t(-1) means every vertex from vertexStart on: 24 floats at 8 per vertex make total 3,
    // and start 1 then gives 2.
    data->vertexCount = raw.vertexCount == size_t(-1) ? total - raw.vertexStart : raw.vertexCount;
    Ogre::HardwareVertexBufferSharedPtr buffer = Ogre::HardwareBufferManager::getSingleton().createVertexBuffer(
        declaration->getVertexSize(0), total, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
    buffer->writeData(0, buffer->getSizeInBytes(), raw.vertices.data(), true);
    data->vertexBufferBinding->setBinding(0, buffer);
    return data;
}

void fillIndices(const RawSubMesh& raw, Ogre::IndexData& data)
{
    // Narrow indices are converted to 16 bits each, so their values must stay below 65536.
    const auto type = raw.wideIndices ? Ogre::HardwareIndexBuffer::IT_32BIT : Ogre::HardwareIndexBuffer::IT_16BIT;
    data.indexBuffer = Ogre::HardwareBufferManager::getSingleton().createIndexBuffer(
        type, raw.indices.size(), Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
    if (raw.wideIndices)
        data.indexBuffer->writeData(0, data.indexBuffer->getSizeInBytes(), raw.indices.data(), true);
    else
    {
        const std::vector<Ogre::uint16> narrow(raw.indices.begin(), raw.indices.end());
        data.indexBuffer->writeData(0, data.indexBuffer->getSizeInBytes(), narrow.data(), true);
    }
    data.indexStart = raw.indexStart;
    data.indexCount = raw.indexCount == size_t(-1) ? raw.indices.size() - raw.indexStart : raw.indexCount;
}
} // namespace
} // namespace collada_test

using namespace collada_test;

namespace
{
const std::string group = Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME;
}

void ColladaTest::SetUpTestSuite()
{
    // The existence checks let each suite in the process run this again without adding locations
    // twice or reinitialising the group.
    HeadlessEngine::instance();
    Ogre::ResourceGroupManager& resources = Ogre::ResourceGroupManager::getSingleton();
    for (const char* location : {"./Media/materials/scripts", "./Media/models"})
        if (!resources.resourceLocationExists(location, group))
            resources.addResourceLocation(location, "FileSystem", group);
    if (!resources.isResourceGroupInitialised(group))
        resources.initialiseResourceGroup(group);
}

void ColladaTest::SetUp()
{
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "-" + test->name();
    // Parameterised names contain '/', as in "Standing/ColladaSaveStandingCopyTest", which would
    // otherwise make nested folders.
    std::replace(name.begin(), name.end(), '/', '-');
    // The process id keeps parallel runs apart; remove_all clears a folder left by an earlier run
    // with the same id and name.
    folder = std::filesystem::temp_directory_path()
             / ("vellumar-collada-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    sceneManager = HeadlessEngine::instance().root().createSceneManager();
}

void ColladaTest::TearDown()
{
    HeadlessEngine::instance().root().destroySceneManager(sceneManager);
    for (const std::string& mesh : meshes)
        Ogre::MeshManager::getSingleton().remove(mesh, group);
    // A test may already have removed its material, as one does with test/Removed, hence the
    // existence check.
    for (const std::string& material : materials)
        if (Ogre::MaterialManager::getSingleton().resourceExists(material, group))
            Ogre::MaterialManager::getSingleton().remove(material, group);
    std::error_code ignored;
    // Permission comes back first because failure tests take write access from the folder; the
    // error code keeps TearDown from throwing.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(folder, ignored);
}

std::string ColladaTest::inFolder(const std::string& name) const
{
    return (folder / name).string();
}

// Each piece becomes one geometry with the material of its name; the mesh is then fetched from
// MeshManager, and name is recorded for TearDown.
Ogre::MeshPtr ColladaTest::buildMesh(const std::string& name, const std::vector<Piece>& pieces)
{
    MeshBuilder builder(name, group, nullptr);
    for (const Piece& piece : pieces)
        builder.addGeometry(Ogre::MaterialManager::getSingleton().getByName(piece.material, group).get(),
                            &piece.vertices, &piece.indices);
    builder.build();
    meshes.push_back(name);
    return Ogre::MeshManager::getSingleton().getByName(name, group);
}

Ogre::MeshPtr ColladaTest::rawMesh(const std::string& name, const std::vector<RawSubMesh>& subMeshes)
{
    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual(name, group);
    meshes.push_back(name);
    for (const RawSubMesh& raw : subMeshes)
    {
        Ogre::SubMesh* subMesh = mesh->createSubMesh();
        subMesh->operationType = raw.operation;
        subMesh->useSharedVertices = raw.shared;
        if (raw.shared)
            mesh->sharedVertexData = rawVertexData(raw);
        else
            subMesh->vertexData = rawVertexData(raw);
        fillIndices(raw, *subMesh->indexData);
        if (!raw.material.empty())
            subMesh->setMaterialName(raw.material, group);
    }
    // Bounds are set to a fixed box around the origin, since nothing here computes them from the
    // vertices, before the mesh is loaded.
    mesh->_setBounds(Ogre::AxisAlignedBox(-1, -1, -1, 1, 1, 1));
    mesh->load();
    return mesh;
}

Ogre::MaterialPtr ColladaTest::createMaterial(const std::string& name)
{
    materials.push_back(name);
    Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().create(name, group);
    // Removing every technique and creating one leaves exactly one, which callers reach through
    // getTechniques().front().
    material->removeAllTechniques();
    material->createTechnique();
    return material;
}
