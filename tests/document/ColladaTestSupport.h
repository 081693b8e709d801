#pragma once

#include "roadnet/scene/MeshBuilder.h"

#include <OgreMesh.h>
#include <OgreRenderOperation.h>
#include <OgreVector.h>

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <filesystem>
#include <string>
#include <vector>

namespace collada_test
{
/// The first element reached from parent along path, element names
/// separated by '/'; null when there is none.
const TiXmlElement* child(const TiXmlNode* parent, const std::string& path);
/// The child elements of parent named name, in order.
std::vector<const TiXmlElement*> children(const TiXmlNode* parent, const std::string& name);
/// The names of the child elements of parent, in order.
std::vector<std::string> childNames(const TiXmlNode* parent);
/// The element below root whose id is id; null when there is none.
const TiXmlElement* byId(const TiXmlNode* root, const std::string& id);
/// Every id below root, in document order.
std::vector<std::string> ids(const TiXmlNode* root);
/// The text of element; empty for a null element or one without text.
std::string text(const TiXmlElement* element);
/// The attribute name of element; empty when absent.
std::string attribute(const TiXmlElement* element, const std::string& name);

std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& text);
/// The names of the entries of folder, sorted.
std::vector<std::string> entries(const std::filesystem::path& folder);

/// What the COLLADA checker said of a file.
struct CheckResult
{
    bool toolMissing;
    bool passed;
    std::string output;
};
/// Runs the checker (schema, pycollada, assimp) on the file at path.
CheckResult checkDae(const std::string& path);
/// The image each textured material of the file at path draws, as pycollada
/// and assimp find it: "pycollada MATERIAL IMAGE" and "assimp MATERIAL
/// IMAGE", sorted; a last line "failed: ..." when a reader failed.
std::vector<std::string> materialImages(const std::string& path);

/// A piece of geometry for the mesh builder, drawn with the engine material
/// named material.
struct Piece
{
    std::string material;
    MeshBuilder::VertexList vertices;
    MeshBuilder::IndexList indices;
};
/// A square on the ground with its corner at corner, normals up, texture
/// coordinates in metres: two triangles.
Piece groundSquare(const std::string& material, const Ogre::Vector3& corner, float side);

/// A sub-mesh laid out by hand: position, then, as asked, a normal and two
/// texture coordinates per vertex, in one buffer.
struct RawSubMesh
{
    std::vector<float> vertices;
    bool normals = true;
    bool texCoords = true;
    std::vector<Ogre::uint32> indices;
    bool wideIndices = false;
    size_t vertexStart = 0;
    size_t vertexCount = size_t(-1); // all the vertices from vertexStart
    size_t indexStart = 0;
    size_t indexCount = size_t(-1); // all the indices from indexStart
    Ogre::RenderOperation::OperationType operation = Ogre::RenderOperation::OT_TRIANGLE_LIST;
    std::string material;
    bool shared = false; // on the mesh's shared vertex data instead
};
} // namespace collada_test

/// The headless engine with the media's materials and models, a scene
/// manager, and a folder of the test's own, removed afterwards with every
/// mesh and material the test made.
class ColladaTest : public testing::Test
{
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    /// The path of name inside the test's folder.
    std::string inFolder(const std::string& name) const;

    /// A mesh built by the mesh builder from pieces.
    Ogre::MeshPtr buildMesh(const std::string& name, const std::vector<collada_test::Piece>& pieces);
    /// A mesh of hand-made sub-meshes.
    Ogre::MeshPtr rawMesh(const std::string& name, const std::vector<collada_test::RawSubMesh>& subMeshes);
    /// A new engine material with one technique, removed after the test.
    Ogre::MaterialPtr createMaterial(const std::string& name);

    Ogre::SceneManager* sceneManager = nullptr;
    std::filesystem::path folder;

private:
    std::vector<std::string> meshes;
    std::vector<std::string> materials;
};
