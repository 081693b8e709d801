#pragma once

#include "roadnet/scene/ExportDoc.h"

#include <OgrePrerequisites.h>

#include <tinyxml.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

/// Exports the scene as a COLLADA 1.4.1 document (file extension .dae, up
/// axis Y). The document is built in memory as the scene is handed over and
/// written by save(), which also copies the diffuse textures of the exported
/// materials into a folder beside the file: the file's base name followed by
/// "_textures", every space turned into an underscore.
///
/// One instance serves one export: create it for the output path, hand it
/// the scene through the export interface, then call save(). No engine
/// object handed over may be null; none is kept after the call.
///
/// Ids: every id is a valid COLLADA name (bytes other than ASCII letters,
/// digits, '-', '.' and '_' become '_'; a leading digit gets a '_' before it)
/// and unique in the document: an id already taken gets "-2", "-3", ...
/// appended, and every reference names the id actually written. Nodes enter
/// the visual scene in the order of the calls.
///
/// Reals are written with at most six significant digits; a value that is not
/// finite is written as 0.
class ColladaDoc : public ExportDoc
{
public:
    /// An empty document for the file at outputPath (forward slashes), kept
    /// as given.
    explicit ColladaDoc(const std::string& outputPath);
    ~ColladaDoc() override;

    ColladaDoc(const ColladaDoc&) = delete;
    ColladaDoc& operator=(const ColladaDoc&) = delete;

    /// One geometry per sub-mesh (see addGeometry), each placed by a node of
    /// its own without a transform, named after the geometry id and "node".
    /// Every instance binds the material its triangles name (see
    /// createInstanceGeometry).
    void addMesh(Ogre::MeshPtr mesh) override;
    /// One geometry per sub-mesh (see addGeometry), each placed by a node
    /// named after node, with node's position and orientation relative to its
    /// parent, binding its material as addMesh does.
    void addSceneNodeMesh(Ogre::SceneNode* node, Ogre::MeshPtr mesh) override;
    /// The camera's perspective (vertical field of view in degrees, aspect
    /// ratio, near and far distance, an infinite far distance written as
    /// 10000) and a node for cameraNode holding one for the camera's own
    /// position and orientation. Neither may be null.
    void addCamera(Ogre::Camera* camera, Ogre::SceneNode* cameraNode) override;
    /// The light as a point light of its diffuse colour, placed by a node at
    /// its own position. It may not be null.
    void addLight(Ogre::Light* light) override;

    /// Creates the texture folder (an existing one is kept), copies into it
    /// every texture the document names, from "./Media/materials/textures/"
    /// (relative to the working directory), then writes the document to the
    /// output path. A library left empty is not written, nor is the visual
    /// scene when it holds no node (COLLADA allows neither empty).
    ///
    /// Every file, texture copies included, is written as replaceFile
    /// writes: beside its final name and renamed over it once complete, so
    /// that a previous file is replaced whole or not at all, and never over
    /// a read-only file or anything but a regular file. A texture already in
    /// place (its source is the destination itself) is not copied.
    ///
    /// Returns false, after logging the reason, when the output path has an
    /// empty base name, the folder cannot be made, a texture is missing or
    /// cannot be copied, or the document cannot be written; the textures
    /// copied before the failure stay in the folder. Never throws.
    bool save();

    /// The output path's file name without its extension: the text after the
    /// last '/' (the whole path without one), up to its last '.' (to the end
    /// without one).
    std::string getBaseName() const;
    /// The output path up to and including its last '/'; empty without one.
    std::string getDirectory() const;
    /// The document as built so far, every library included, even empty ones.
    const TiXmlDocument& getDocument() const { return xmlDocument; }

private:
    void createAsset();
    void createVisualScene();
    /// A detached node element (the caller links it), id from name.
    TiXmlElement* createNode(const std::string& name, const Ogre::Vector3& position,
                             const Ogre::Quaternion& orientation);
    TiXmlElement* createNode(const Ogre::Node* node);
    /// wanted made a valid, unused id, which is then marked used.
    std::string newId(const std::string& wanted);

    /// A geometry written, with the material id its triangles name (empty
    /// when they name none).
    struct WrittenGeometry
    {
        std::string id;
        std::string material;
    };

    /// Writes the geometry of every sub-mesh i of mesh in order, with the id
    /// the mesh's name followed by i, and the material it names, once per
    /// engine material. Skips, with a log line, a sub-mesh on the mesh's
    /// shared vertices ("down with shared vertices"), one that is not a
    /// triangle list, and one without positions or whole triangles. Returns
    /// the geometries written, in sub-mesh order.
    std::vector<WrittenGeometry> addGeometry(const Ogre::MeshPtr& mesh);
    /// The geometry of one sub-mesh under an id made from wantedId; an empty
    /// id when the sub-mesh gives none.
    WrittenGeometry addSubMeshGeometry(const Ogre::SubMesh& subMesh, const std::string& wantedId);
    /// A detached instance of geometry. The material its triangles name is
    /// bound to itself (COLLADA readers take the triangles' material as a
    /// symbol that the instance binds): an instance_material whose symbol and
    /// target name it, and, when its effect draws a texture, a
    /// bind_vertex_input that feeds the effect's texture channel from the
    /// texture coordinates of set 0. A material that was not written is not
    /// bound.
    TiXmlElement* createInstanceGeometry(const WrittenGeometry& geometry) const;
    /// The triangles of a geometry, naming materialId (no material when
    /// empty) and the inputs whose ids are not empty, all at offset 0.
    static TiXmlElement* createTriangles(const std::string& materialId, size_t triangleCount,
                                         const std::string& indices, const std::string& verticesId,
                                         const std::string& normalsId, const std::string& texCoordsId);
    TiXmlElement* createSource(const std::string& id, size_t count, const std::string& letters,
                               const std::string& values);
    static TiXmlElement* createInput(const std::string& semantic, const std::string& source);

    /// The material id that triangles of the engine material engineName
    /// name; writes that material the first time. Empty for an empty name.
    std::string materialSymbol(const std::string& engineName);
    /// The image, effect and material of material under materialId; nothing
    /// when it has neither a supported nor any technique, or no pass.
    void addMaterial(Ogre::Material& material, const std::string& materialId);
    /// The id of the image of the texture file textureName, written the first
    /// time the name is met.
    std::string imageFor(const std::string& textureName);
    /// The effect of a pass, drawing the image imageId as its diffuse colour
    /// through a sampler of its own (the pass's diffuse colour when empty);
    /// returns its id.
    std::string createEffect(const std::string& name, const Ogre::Pass& pass, const std::string& imageId,
                             Ogre::Real uScale, Ogre::Real vScale);
    static TiXmlElement* createColourParam(const char* name, const Ogre::ColourValue& colour);
    static TiXmlElement* createFloatParam(const char* name, Ogre::Real value);

    /// Copies every texture into the texture folder; throws on failure.
    void copyTextures() const;
    /// Prints the document, leaving out what isWritten refuses.
    void print(std::FILE* file) const;
    /// Whether a child of the root is written: not an empty library, nor the
    /// visual scenes and the scene while the visual scene holds no node.
    bool isWritten(const TiXmlNode* child) const;

    TiXmlDocument xmlDocument;
    TiXmlElement* rootElement = nullptr;
    TiXmlElement* cameraLibrary = nullptr;
    TiXmlElement* effectLibrary = nullptr;
    TiXmlElement* imageLibrary = nullptr;
    TiXmlElement* lightLibrary = nullptr;
    TiXmlElement* materialLibrary = nullptr;
    TiXmlElement* geometryLibrary = nullptr;
    TiXmlElement* visualSceneLibrary = nullptr;
    TiXmlElement* visualScene = nullptr;
    /// Engine name of every material met -> the material id its triangles name.
    std::map<std::string, std::string> exportedMaterials;
    /// Id of every material written -> the texture channel its effect reads
    /// (empty when it draws no texture).
    std::map<std::string, std::string> writtenMaterials;
    /// File name of every texture to copy -> the id of its image.
    std::map<std::string, std::string> textureNames;
    std::string outputPath;
    std::string textureFolder;
    std::set<std::string> usedIds;
};
