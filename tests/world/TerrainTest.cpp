/*
 * Tests the terrain's property tree and what comes of it: the configuration text given to a scene
 * manager, the XML element saved with a world file, and reading that element back.
 * RecordingSceneManager only stores the stream and type name it is handed, and LogRecorder keeps
 * normal-level log lines, so create can be checked end to end. property finds a named property
 * anywhere in the tree and casts it to its type, letting tests edit values as text; leaves
 * flattens an element into "group/name=value" strings for comparison.
 */
#include "TestImages.h"

#include "world/properties/PropertyEnum.h"
#include "world/properties/PropertyImage.h"
#include "world/properties/PropertyReal.h"
#include "world/properties/PropertyUShort.h"
#include "world/Terrain.h"
#include "world/properties/Validators.h"

#include <OgreLogManager.h>
#include <OgreSceneManager.h>
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <vector>

namespace
{

/// A scene manager that only records the world geometry it is handed.
class RecordingSceneManager : public Ogre::SceneManager
{
public:
    RecordingSceneManager() : SceneManager("recording") {}

    const Ogre::String& getTypeName() const override
    {
        static const Ogre::String type = "Recording";
        return type;
    }

    using SceneManager::setWorldGeometry;
    // Reads the whole stream into received, so the test sees every byte, the final zero included.
    void setWorldGeometry(Ogre::DataStreamPtr& stream, const Ogre::String& typeName) override
    {
        ++calls;
        receivedType = typeName;
        received.resize(stream->size());
        stream->read(&received[0], received.size());
    }

    int calls = 0;
    std::string received;
    std::string receivedType = "<none>";
};

/// Collects what is written to the default log at normal level.
class LogRecorder : public Ogre::LogListener
{
public:
    LogRecorder() { Ogre::LogManager::getSingleton().getDefaultLog()->addListener(this); }
    ~LogRecorder() override { Ogre::LogManager::getSingleton().getDefaultLog()->removeListener(this); }

    void messageLogged(const Ogre::String& message, Ogre::LogMessageLevel level, bool, const Ogre::String&,
        bool&) override
    {
        // Other levels are dropped, so the comparison after create looks only at normal-level
        // lines.
        if (level == Ogre::LML_NORMAL)
            messages.push_back(message);
    }

    std::vector<std::string> messages;
};

// What create must hand over for an untouched terrain; the final PageSize line follows from the
// heightmap, as PageSizeIsTheHeightmapsSmallerSide shows.
const char* const defaultConfiguration =
    "PageSource=Heightmap\n"
    "Heightmap.image=terrain1.png\n"
    "TileSize=65\n"
    "MaxPixelError=3\n"
    "WorldTexture=terrain_texture1.jpg\n"
    "DetailTexture=terrain_detail.jpg\n"
    "DetailTile=3\n"
    "PageWorldX=8000\n"
    "PageWorldZ=8000\n"
    "MaxHeight=1200\n"
    "VertexProgramMorph=yes\n"
    "LODMorphStart=0.2\n"
    "MaxMipMapLevel=5\n"
    "PageSize=1025\n";

template <class P>
P& property(Terrain& terrain, const std::string& name)
{
    Property* found = nullptr;
    EXPECT_TRUE(terrain.getRoot().findPropertyRecursive(name, found)) << name;
    // A reference dynamic_cast throws std::bad_cast when the property is of another type.
    return dynamic_cast<P&>(*found);
}

/// Every leaf of an element as "group/name=value", in document order.
std::vector<std::string> leaves(const TiXmlElement& element, const std::string& prefix = "")
{
    std::vector<std::string> result;
    for (const TiXmlElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement())
    {
        // Only elements with a value attribute become leaves; a group element only adds its name
        // to the prefix of its children.
        const std::string* value = child->Attribute(std::string("value"));
        if (value)
            result.push_back(prefix + child->ValueStr() + "=" + *value);
        for (const std::string& leaf : leaves(*child, prefix + child->ValueStr() + "/"))
            result.push_back(leaf);
    }
    return result;
}

class TerrainTest : public ::testing::Test
{
protected:
    // The shared test images are made before any test names them.
    void SetUp() override { TestImages::instance(); }

    Terrain terrain;
};

}

TEST_F(TerrainTest, DefaultTreeGroupsInOrder)
{
    std::vector<std::string> groups;
    for (const Property* group : terrain.getRoot().getProperties())
        groups.push_back(group->getName());
    EXPECT_EQ(terrain.getRoot().getName(), "Default");
    // This order is also the order of lines in the configuration and of elements in the XML.
    EXPECT_EQ(groups, (std::vector<std::string>{"Heightmap", "Texture", "Scale", "Rendering"}));
    EXPECT_FLOAT_EQ(terrain.getPageWorldX(), 8000.0f);
    EXPECT_FLOAT_EQ(terrain.getPageWorldZ(), 8000.0f);
}

TEST_F(TerrainTest, PropertiesCheckWithTheirOwnValidators)
{
    // 65536 does not fit an unsigned short.
    EXPECT_FALSE(property<PropertyUShort>(terrain, "TileSize").validate("65536"));
    EXPECT_FALSE(property<PropertyUShort>(terrain, "TileSize").validate("9")) << "too slow to build";
    EXPECT_TRUE(property<PropertyUShort>(terrain, "TileSize").validate("33"));
    EXPECT_TRUE(property<PropertyUShort>(terrain, "MaxPixelError").validate("9"));
    EXPECT_TRUE(property<PropertyUShort>(terrain, "MaxMipMapLevel").validate("65536"))
        << "the mip map level takes any number";
    EXPECT_TRUE(property<PropertyImage>(terrain, "Heightmap.image").validate("grey257x257.png"));
    // Heightmap and texture checks differ: 257 x 257 passes as a heightmap and fails as a texture,
    // 256 x 512 the other way round.
    EXPECT_FALSE(property<PropertyImage>(terrain, "Heightmap.image").validate("rgb256x512.png"));
    EXPECT_TRUE(property<PropertyImage>(terrain, "WorldTexture").validate("rgb256x512.png"));
    EXPECT_FALSE(property<PropertyImage>(terrain, "DetailTexture").validate("grey257x257.png"));
    // The message left by the DetailTexture check just above is read here through WorldTexture.
    EXPECT_EQ(property<PropertyImage>(terrain, "WorldTexture").getValidator()->getMessage(),
        "The texture image is an invalid size: 257 x 257. It should be 2^m, 2^n.")
        << "both texture properties share one validator";
}

TEST_F(TerrainTest, CreateHandsTheDefaultConfigurationWithItsZeroToTheSceneManager)
{
    RecordingSceneManager sceneManager;
    LogRecorder log;
    // create builds the configuration and passes it as a stream with an empty type name.
    terrain.create(&sceneManager);

    EXPECT_EQ(sceneManager.calls, 1);
    EXPECT_EQ(sceneManager.receivedType, "");
    EXPECT_EQ(sceneManager.received, std::string(defaultConfiguration) + '\0');
    // The same text, without its zero, is logged once.
    EXPECT_EQ(log.messages, (std::vector<std::string>{defaultConfiguration}));
}

TEST_F(TerrainTest, PageSizeIsTheHeightmapsSmallerSide)
{
    // 513 x 257 and 257 x 513 both give 257, whichever side is the shorter.
    for (const char* image : {"grey513x257.png", "grey257x513.png"})
    {
        property<PropertyImage>(terrain, "Heightmap.image").fromString(image);
        std::string text;
        ASSERT_TRUE(terrain.buildConfiguration(text)) << image;
        // rfind takes the last PageSize, which is the final line.
        EXPECT_EQ(text.substr(text.rfind("PageSize=")), "PageSize=257\n") << image;
    }
}

TEST_F(TerrainTest, ConfigurationShowsEditedValues)
{
    property<PropertyReal>(terrain, "PageWorldX").fromString("1500.5");
    property<PropertyEnum>(terrain, "VertexProgramMorph").fromString("no");
    property<PropertyUShort>(terrain, "TileSize").fromString("129");
    std::string text;
    ASSERT_TRUE(terrain.buildConfiguration(text));
    // The newlines around each match make it a whole line, not part of another value.
    EXPECT_NE(text.find("\nPageWorldX=1500.5\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nVertexProgramMorph=no\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nTileSize=129\n"), std::string::npos) << text;
    EXPECT_FLOAT_EQ(terrain.getPageWorldX(), 1500.5f);
}

TEST_F(TerrainTest, ConfigurationWritesPropertiesOutsideGroupsAndSkipsGroupNames)
{
    // Extra goes straight onto the root, outside every group.
    terrain.getRoot().addProperty(new PropertyReal("Extra", 2.5f, nullValidator));
    std::string text;
    ASSERT_TRUE(terrain.buildConfiguration(text));
    // No line for the Heightmap group itself, though a property named Heightmap.image exists.
    EXPECT_EQ(text.find("Heightmap="), std::string::npos);
    // Extra follows the last group's lines and precedes PageSize, which is always written last.
    EXPECT_NE(text.find("\nMaxMipMapLevel=5\nExtra=2.5\nPageSize=1025\n"), std::string::npos) << text;
}

TEST_F(TerrainTest, HeightmapThatCannotBeLoadedGivesNoConfiguration)
{
    for (const char* image : {"missing.png", "broken.png", "pipe.png"})
    {
        property<PropertyImage>(terrain, "Heightmap.image").fromString(image);
        std::string text = "untouched";
        // Each of these names fails to load, so no configuration is built.
        EXPECT_FALSE(terrain.buildConfiguration(text)) << image;
        // On failure the out-parameter keeps what it held.
        EXPECT_EQ(text, "untouched");
        EXPECT_EQ(terrain.heightmapLoadMessage(),
            std::string("Could not load the image: '") + image
                + "', specified by the 'Heightmap.image' property of the terrain."
                  "\n\nIf this file has been moved please correct the path in the Terrain Property Inspector.");
    }
}

TEST_F(TerrainTest, AHeightmapTooLargeIsRefusedFromItsHeaderWithASentence)
{
    property<PropertyImage>(terrain, "Heightmap.image").fromString("header16385x16385.png");
    std::string text = "untouched";
    EXPECT_FALSE(terrain.buildConfiguration(text));
    EXPECT_EQ(text, "untouched");
    EXPECT_EQ(terrain.heightmapLoadMessage(),
              "The heightmap image 'header16385x16385.png' is 16385 x 16385 pixels; the terrain takes heightmaps "
              "of at most 4097 x 4097 pixels. The next size, 8193 x 8193, takes more than 3 GB of memory and a "
              "minute to build.\n\nPlease choose a smaller image in the Terrain Property Inspector.");
}

TEST_F(TerrainTest, AHeightmapNamedByItsPathIsReadFromTheFileSystem)
{
    // folder() ends with a separator, so the name appends to it directly.
    const std::string path = TestImages::instance().folder() + "grey513x257.png";
    property<PropertyImage>(terrain, "Heightmap.image").fromString(path);
    std::string text;
    ASSERT_TRUE(terrain.buildConfiguration(text)) << terrain.heightmapLoadMessage();
    EXPECT_NE(text.find("\nHeightmap.image=" + path + "\n"), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.rfind("PageSize=")), "PageSize=257\n");
}

TEST_F(TerrainTest, AHeightmapInAnyFormatTheEngineReadsGivesItsPageSize)
{
    // A TGA heightmap is read like the PNG ones.
    property<PropertyImage>(terrain, "Heightmap.image").fromString("grey257x257.tga");
    std::string text;
    ASSERT_TRUE(terrain.buildConfiguration(text)) << terrain.heightmapLoadMessage();
    EXPECT_EQ(text.substr(text.rfind("PageSize=")), "PageSize=257\n");
}

TEST_F(TerrainTest, WritesOneElementPerGroupWithRelativeImagePaths)
{
    property<PropertyImage>(terrain, "Heightmap.image").fromString("/home/u/worlds/maps/hm.png");
    // The world file lies in /home/u/worlds, so the heightmap under it is saved as ./maps/hm.png.
    std::unique_ptr<TiXmlElement> element(terrain.toXML("/home/u/worlds/city.vrx"));
    EXPECT_EQ(element->ValueStr(), "terrain");
    // No attributes on the terrain element; values sit on the leaves.
    EXPECT_EQ(element->FirstAttribute(), nullptr);
    // PageSize, which the configuration adds after every property, has no element here.
    EXPECT_EQ(leaves(*element), (std::vector<std::string>{
        "Heightmap/Heightmap.image=./maps/hm.png", "Heightmap/TileSize=65", "Heightmap/MaxPixelError=3",
        "Texture/WorldTexture=terrain_texture1.jpg", "Texture/DetailTexture=terrain_detail.jpg",
        "Texture/DetailTile=3", "Scale/PageWorldX=8000", "Scale/PageWorldZ=8000", "Scale/MaxHeight=1200",
        "Rendering/VertexProgramMorph=yes", "Rendering/LODMorphStart=0.2", "Rendering/MaxMipMapLevel=5"}));
}

TEST_F(TerrainTest, XMLRoundTripRestoresEditedValues)
{
    // The backslashes come back as forward slashes, and the path is resolved against the world
    // file's folder D:/maps.
    property<PropertyImage>(terrain, "Heightmap.image").fromString("D:\\maps\\tex\\hm.png");
    property<PropertyImage>(terrain, "WorldTexture").fromString("grass.jpg");
    property<PropertyReal>(terrain, "PageWorldZ").fromString("1500.5");
    property<PropertyEnum>(terrain, "VertexProgramMorph").fromString("no");
    property<PropertyUShort>(terrain, "MaxPixelError").fromString("8");
    std::unique_ptr<TiXmlElement> element(terrain.toXML("D:/maps/x.vrx"));

    Terrain read;
    EXPECT_TRUE(read.fromXML(TiXmlHandle(element.get()), "D:/maps/x.vrx"));
    EXPECT_EQ(property<PropertyImage>(read, "Heightmap.image").getValue(), "D:/maps/tex/hm.png");
    EXPECT_EQ(property<PropertyImage>(read, "WorldTexture").getValue(), "grass.jpg");
    EXPECT_FLOAT_EQ(read.getPageWorldZ(), 1500.5f);
    // "no" reads back as enum index 0.
    EXPECT_EQ(property<PropertyEnum>(read, "VertexProgramMorph").getValue(), 0);
    EXPECT_EQ(property<PropertyUShort>(read, "MaxPixelError").getValue(), 8);
}

TEST_F(TerrainTest, ReadingKeepsWhatTheElementLacks)
{
    // 300 set beforehand must survive, since the element has no MaxHeight.
    property<PropertyReal>(terrain, "MaxHeight").fromString("300");
    TiXmlDocument document;
    // "perhaps" is no VertexProgramMorph value, LODMorphStart has no value attribute, and TileSize
    // sits under an unknown group: all three keep their values.
    document.Parse("<terrain><Scale><PageWorldX value=\"100\"/></Scale>"
                   "<Rendering><VertexProgramMorph value=\"perhaps\"/><LODMorphStart/></Rendering>"
                   "<Unknown><TileSize value=\"1\"/></Unknown></terrain>");
    // The read still reports success despite those entries.
    EXPECT_TRUE(terrain.fromXML(TiXmlHandle(document.RootElement()), "x.vrx"));
    EXPECT_FLOAT_EQ(terrain.getPageWorldX(), 100.0f);
    EXPECT_FLOAT_EQ(property<PropertyReal>(terrain, "MaxHeight").getValue(), 300.0f);
    EXPECT_EQ(property<PropertyEnum>(terrain, "VertexProgramMorph").toString(), "yes");
    EXPECT_FLOAT_EQ(property<PropertyReal>(terrain, "LODMorphStart").getValue(), 0.2f);
    EXPECT_EQ(property<PropertyUShort>(terrain, "TileSize").getValue(), 65);
}
