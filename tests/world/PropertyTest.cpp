/*
 * Tests the property types of a world document: how each value type converts to and from text, and
 * how validation leaves the value alone. Further tests cover how values are written to and read
 * from TinyXML elements, and how image paths are made relative to the document folder and resolved
 * back. The last group checks how a PropertyList orders, finds, writes, reads and owns its
 * children.
 */
#include "world/properties/PropertyBool.h"
#include "world/properties/PropertyEnum.h"
#include "world/properties/PropertyImage.h"
#include "world/properties/PropertyList.h"
#include "world/properties/PropertyReal.h"
#include "world/properties/PropertyString.h"
#include "world/properties/PropertyUInt.h"
#include "world/properties/PropertyUShort.h"
#include "world/properties/Validators.h"

#include <OgreException.h>
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>

namespace
{

/// The element of `xml` parsed as a document, for reading properties.
struct ParsedElement
{
    // Parse errors are not checked; if no element was parsed, RootElement is null and handle then
    // wraps a null pointer.
    explicit ParsedElement(const char* xml) { document.Parse(xml); }
    TiXmlHandle handle() { return TiXmlHandle(document.RootElement()); }

    TiXmlDocument document;
};

// A missing attribute yields "<no value>", which matches no expected text, so the comparison fails
// with a readable message instead of dereferencing null.
std::string valueOf(const TiXmlElement& element)
{
    const std::string* value = element.Attribute(std::string("value"));
    return value ? *value : "<no value>";
}

}

TEST(PropertyReal, TextFormHasSixSignificantDigits)
{
    const struct
    {
        float value;
        const char* text;
    } cases[] = {{8000.0f, "8000"}, {1200.0f, "1200"}, {0.2f, "0.2"}, {1234567.0f, "1.23457e+06"}, {1500.5f, "1500.5"}};
    // 1234567 needs seven digits, so it is rounded to 1.23457e+06, while 1500.5 needs only five
    // and stays exact.
    for (const auto& c : cases)
        EXPECT_EQ(PropertyReal("r", c.value, nullValidator).toString(), c.text);

    PropertyReal real("r", 5.0f, nullValidator);
    real.fromString("2.5");
    EXPECT_FLOAT_EQ(real.getValue(), 2.5f);
    // Text that is not a number reads as 0 and replaces the earlier 2.5.
    real.fromString("abc");
    EXPECT_FLOAT_EQ(real.getValue(), 0.0f);
}

TEST(PropertyUShort, KeepsTheLowSixteenBits)
{
    PropertyUShort number("n", 65, ushortRangeValidator);
    EXPECT_EQ(number.toString(), "65");
    const struct
    {
        const char* text;
        std::uint16_t stored;
    } cases[] = {{"65535", 65535}, {"70000", 4464}, {"12abc", 12}, {"abc", 0}};
    // 70000 is stored as 70000 − 65536 = 4464, "12abc" keeps its leading digits 12, and "abc"
    // gives 0. fromString does no range check, even with ushortRangeValidator attached.
    for (const auto& c : cases)
    {
        number.fromString(c.text);
        EXPECT_EQ(number.getValue(), c.stored) << c.text;
    }
    number.setValue(65535);
    EXPECT_EQ(number.toString(), "65535");
}

TEST(PropertyEnum, SelectsByExactOptionText)
{
    PropertyEnum morph("VertexProgramMorph", {"no", "yes"}, 1, nullValidator);
    EXPECT_EQ(morph.toString(), "yes");
    EXPECT_EQ(morph.getOptions(), (std::vector<std::string>{"no", "yes"}));

    morph.fromString("no");
    EXPECT_EQ(morph.getValue(), 0);
    EXPECT_EQ(morph.toString(), "no");
}

TEST(PropertyEnum, UnknownTextKeepsTheSelection)
{
    PropertyEnum morph("VertexProgramMorph", {"no", "yes"}, 1, nullValidator);
    // Matching is exact and case-sensitive, so "Yes", an unknown word and the empty string all
    // leave index 1 selected.
    for (const char* text : {"Yes", "maybe", ""})
    {
        morph.fromString(text);
        EXPECT_EQ(morph.getValue(), 1) << text;
        EXPECT_EQ(morph.toString(), "yes");
    }
}

TEST(PropertyEnum, RefusesAnIndexThatNamesNoOption)
{
    // An index past the last option, or any index into an empty option list, makes the constructor
    // throw. setValue(-1) throws as well and leaves the selection at 0.
    EXPECT_THROW(PropertyEnum("e", {"no", "yes"}, 2, nullValidator), Ogre::Exception);
    EXPECT_THROW(PropertyEnum("e", {}, 0, nullValidator), Ogre::Exception);
    PropertyEnum e("e", {"no", "yes"}, 0, nullValidator);
    EXPECT_THROW(e.setValue(-1), Ogre::Exception);
    EXPECT_EQ(e.getValue(), 0);
}

TEST(OtherValueProperties, TextForms)
{
    PropertyBool flag("b", true, nullValidator);
    EXPECT_EQ(flag.toString(), "true");
    flag.fromString("false");
    EXPECT_FALSE(flag.getValue());

    PropertyUInt count("u", 4294967295u, uintRangeValidator);
    EXPECT_EQ(count.toString(), "4294967295");
    count.fromString("17");
    EXPECT_EQ(count.getValue(), 17u);

    PropertyString text("s", "a b", nullValidator);
    EXPECT_EQ(text.toString(), "a b");
    // The text is kept verbatim, with its leading and trailing spaces and the backslash.
    text.fromString(" x\\y ");
    EXPECT_EQ(text.getValue(), " x\\y ");
}

TEST(Property, ValidateUsesItsValidatorAndKeepsTheValue)
{
    PropertyUShort number("TileSize", 65, ushortRangeValidator);
    // validate only runs the text through the validator: 70000 is refused and 129 accepted, yet
    // the value stays 65 either way.
    EXPECT_FALSE(number.validate("70000"));
    EXPECT_TRUE(number.validate("129"));
    EXPECT_EQ(number.getValue(), 65);
    EXPECT_EQ(number.getValidator(), &ushortRangeValidator);
}

TEST(PropertyXML, ValuePropertyWritesOneValueAttribute)
{
    PropertyReal real("PageWorldX", 8000.0f, nullValidator);
    // toXML returns a new element that the caller owns, hence the unique_ptr. The element is named
    // after the property, and value is its only attribute, as the null Next shows.
    std::unique_ptr<TiXmlElement> element(real.toXML("city.vrx"));
    EXPECT_EQ(element->ValueStr(), "PageWorldX");
    EXPECT_EQ(valueOf(*element), "8000");
    EXPECT_EQ(element->FirstAttribute()->Next(), nullptr);
    EXPECT_EQ(element->FirstChild(), nullptr);
}

TEST(PropertyXML, ValuePropertyReadsTheValueAttributeUnchecked)
{
    PropertyUShort number("TileSize", 65, ushortRangeValidator);
    ParsedElement read("<TileSize value=\"70000\"/>");
    // fromXML applies no validator: 70000 is accepted and wraps to 4464, and the call still
    // returns true.
    EXPECT_TRUE(number.fromXML(read.handle(), ""));
    EXPECT_EQ(number.getValue(), 4464);
}

TEST(PropertyXML, ElementWithoutValueKeepsTheValue)
{
    PropertyUShort number("TileSize", 65, ushortRangeValidator);
    PropertyImage image("Heightmap.image", "terrain1.png", nullValidator);
    // The element is named x, neither TileSize nor Heightmap.image, and is still read. Because it
    // has no value attribute, both properties return true and keep their values; a null handle
    // behaves the same way.
    ParsedElement read("<x other=\"1\"/>");
    EXPECT_TRUE(number.fromXML(read.handle(), "a/b.vrx"));
    EXPECT_TRUE(image.fromXML(read.handle(), "a/b.vrx"));
    EXPECT_EQ(number.getValue(), 65);
    EXPECT_EQ(image.getValue(), "terrain1.png");
    EXPECT_TRUE(number.fromXML(TiXmlHandle(nullptr), ""));
    EXPECT_EQ(number.getValue(), 65);
}

// Paths under the document's folder are written as "./" plus the rest, and backslashes become
// slashes in the stored value too. The folder must match case for case and end at a slash, so
// Worlds, worlds2 and the bare folder stay as they are. With no folder in the document name, "./"
// goes before the path as given, even "/abs/hm.png".
TEST(PropertyImage, WritesPathsInsideTheDocumentFolderRelativeToIt)
{
    const struct
    {
        const char* document;
        const char* stored;
        const char* written;
        const char* storedAfter;
    } cases[] = {
        {"C:/worlds/city.vrx", "C:/worlds/hm.png", "./hm.png", "C:/worlds/hm.png"},
        {"C:/worlds/city.vrx", "C:\\worlds\\hm.png", "./hm.png", "C:/worlds/hm.png"},
        {"C:/worlds/city.vrx", "C:/worlds/tex/hm.png", "./tex/hm.png", "C:/worlds/tex/hm.png"},
        {"C:/worlds/city.vrx", "C:/Worlds/hm.png", "C:/Worlds/hm.png", "C:/Worlds/hm.png"},
        {"C:/worlds/city.vrx", "C:/worlds2/hm.png", "C:/worlds2/hm.png", "C:/worlds2/hm.png"},
        {"C:/worlds/city.vrx", "terrain1.png", "terrain1.png", "terrain1.png"},
        {"C:/worlds/city.vrx", "C:/worlds/", "C:/worlds/", "C:/worlds/"},
        {"city.vrx", "terrain1.png", "./terrain1.png", "terrain1.png"},
        {"city.vrx", "/abs/hm.png", ".//abs/hm.png", "/abs/hm.png"},
    };
    for (const auto& c : cases)
    {
        PropertyImage image("Heightmap.image", c.stored, nullValidator);
        std::unique_ptr<TiXmlElement> element(image.toXML(c.document));
        EXPECT_EQ(valueOf(*element), c.written) << c.document << " " << c.stored;
        EXPECT_EQ(image.getValue(), c.storedAfter) << c.document << " " << c.stored;
    }
}

TEST(PropertyImage, ReadsDotSlashPathsFromTheDocumentFolder)
{
    const struct
    {
        const char* document;
        const char* value;
        const char* stored;
    } cases[] = {
        {"D:/maps/x.vrx", "./hm.png", "D:/maps/hm.png"},
        {"D:/maps/x.vrx", "./tex/hm.png", "D:/maps/tex/hm.png"},
        {"D:/maps/x.vrx", ".\\hm.png", ".\\hm.png"},
        {"D:/maps/x.vrx", "E:/other/hm.png", "E:/other/hm.png"},
        {"x.vrx", "./terrain1.png", "terrain1.png"},
        {"x.vrx", ".", "."},
    };
    // On reading, a leading "./" is replaced by the document's folder, or simply dropped when the
    // document has none. ".\\", a lone "." and other absolute paths are stored unchanged.
    for (const auto& c : cases)
    {
        PropertyImage image("Heightmap.image", "terrain1.png", nullValidator);
        ParsedElement read((std::string("<Heightmap.image value=\"") + c.value + "\"/>").c_str());
        EXPECT_TRUE(image.fromXML(read.handle(), c.document));
        EXPECT_EQ(image.getValue(), c.stored) << c.document << " " << c.value;
    }
}

TEST(PropertyImage, RoundTripThroughADocumentWithoutFolder)
{
    // Writing against a folderless document adds "./" and reading strips it again, so each path
    // comes back as written, the absolute one included.
    for (const char* path : {"terrain1.png", "tex/hm.png", "C:/a/b.png"})
    {
        PropertyImage written("Heightmap.image", path, nullValidator);
        std::unique_ptr<TiXmlElement> element(written.toXML("city.vrx"));
        PropertyImage read("Heightmap.image", "other.png", nullValidator);
        read.fromXML(TiXmlHandle(element.get()), "city.vrx");
        EXPECT_EQ(read.getValue(), path);
    }
}

// The names b and c each appear at two depths, so the lookup tests can tell which match wins. The
// raw pointers stay valid because root owns the whole tree.
class PropertyListTest : public ::testing::Test
{
protected:
    // Default: a = 1, inner { b = 2, deep { c = 3 } }, later { c = 4 }, b = 5
    PropertyListTest()
    {
        root.addProperty(a = new PropertyUShort("a", 1, nullValidator));
        auto* inner = new PropertyList("inner");
        inner->addProperty(new PropertyUShort("b", 2, nullValidator));
        auto* deep = new PropertyList("deep");
        deep->addProperty(deepC = new PropertyUShort("c", 3, nullValidator));
        inner->addProperty(deep);
        root.addProperty(inner);
        auto* later = new PropertyList("later");
        later->addProperty(laterC = new PropertyUShort("c", 4, nullValidator));
        root.addProperty(later);
        root.addProperty(b = new PropertyUShort("b", 5, nullValidator));
    }

    // Call this only with a name that exists: found is cast without a check, which holds here
    // because every leaf is a PropertyUShort.
    std::uint16_t valueOf(const char* name)
    {
        Property* found = nullptr;
        root.findPropertyRecursive(name, found);
        return static_cast<PropertyUShort*>(found)->getValue();
    }

    PropertyList root{"Default"};
    PropertyUShort* a;
    PropertyUShort* b;
    PropertyUShort* deepC;
    PropertyUShort* laterC;
};

TEST_F(PropertyListTest, KeepsChildrenInInsertionOrderAndByName)
{
    std::vector<std::string> names;
    for (const Property* p : root.getProperties())
        names.push_back(p->getName());
    // getProperties keeps insertion order, and getPropertyMap holds the same four children by
    // name. A list itself has empty text and the null validator.
    EXPECT_EQ(names, (std::vector<std::string>{"a", "inner", "later", "b"}));
    EXPECT_EQ(root.getPropertyMap().size(), 4u);
    EXPECT_EQ(root.getPropertyMap().begin()->first, "a");
    EXPECT_EQ(root.toString(), "");
    EXPECT_EQ(root.getValidator(), &nullValidator);
}

TEST_F(PropertyListTest, FindsOwnChildrenFirstThenDepthFirst)
{
    Property* found = nullptr;
    EXPECT_TRUE(root.findProperty("b", found));
    EXPECT_EQ(found, b);
    // findProperty looks only at direct children. findPropertyRecursive checks those before
    // descending, so root's own b beats inner's b, and the first c is the one in deep, found
    // before later's.
    EXPECT_TRUE(root.findPropertyRecursive("b", found));
    EXPECT_EQ(found, b) << "the list's own child comes before a nested one";
    EXPECT_TRUE(root.findPropertyRecursive("c", found));
    EXPECT_EQ(found, deepC) << "depth first, in insertion order";

    Property* untouched = a;
    // A failed search leaves the out-parameter as it was, here still a.
    EXPECT_FALSE(root.findProperty("c", untouched));
    EXPECT_FALSE(root.findPropertyRecursive("missing", untouched));
    EXPECT_EQ(untouched, a);

    EXPECT_EQ(root.getProperty("a"), a);
    EXPECT_EQ(root.getProperty("c"), nullptr);
    EXPECT_EQ(root.getProperty("A"), nullptr) << "names are case-sensitive";
}

TEST_F(PropertyListTest, WritesNestedElementsInInsertionOrder)
{
    std::unique_ptr<TiXmlElement> element(root.toXML(""));
    TiXmlPrinter printer;
    // Stream printing puts everything on one line without indentation, so the output can be
    // compared as a single string.
    printer.SetStreamPrinting();
    element->Accept(&printer);
    EXPECT_EQ(printer.Str(),
        "<Default><a value=\"1\" /><inner><b value=\"2\" /><deep><c value=\"3\" /></deep></inner>"
        "<later><c value=\"4\" /></later><b value=\"5\" /></Default>");
}

TEST_F(PropertyListTest, ReadsMatchingElementsAndSkipsTheRest)
{
    // Elements are matched to direct children by name, in any order. The unknown element is
    // ignored, the second a overwrites the first, and the top-level c reaches neither nested c.
    ParsedElement read("<Default><b value=\"50\"/><unknown value=\"9\"/><inner><deep><c value=\"30\"/></deep></inner>"
                       "<a value=\"10\"/><a value=\"11\"/><c value=\"99\"/></Default>");
    EXPECT_TRUE(root.fromXML(read.handle(), ""));
    EXPECT_EQ(a->getValue(), 11) << "the later of two elements wins";
    EXPECT_EQ(b->getValue(), 50);
    EXPECT_EQ(deepC->getValue(), 30);
    EXPECT_EQ(laterC->getValue(), 4) << "only direct children are matched by name";
    EXPECT_EQ(valueOf("b"), 50);
}

TEST_F(PropertyListTest, ReadsNothingWhenTheFirstChildIsNoElement)
{
    // Nothing is read when the first child is a comment or text, and an empty Default reads
    // nothing either. A comment after the first element is passed over, as commentLater shows.
    for (const char* xml : {"<Default><!-- note --><a value=\"10\"/></Default>",
             "<Default>text<a value=\"10\"/></Default>", "<Default/>"})
    {
        ParsedElement read(xml);
        EXPECT_TRUE(root.fromXML(read.handle(), ""));
        EXPECT_EQ(a->getValue(), 1) << xml;
    }
    ParsedElement commentLater("<Default><a value=\"10\"/><!-- note --><b value=\"50\"/></Default>");
    root.fromXML(commentLater.handle(), "");
    EXPECT_EQ(a->getValue(), 10);
    EXPECT_EQ(b->getValue(), 50);
}

namespace
{

/// Counts how many of its kind are alive.
class CountedProperty : public PropertyString
{
public:
    // alive rises in the constructor and falls in the destructor, so it counts instances not yet
    // deleted.
    explicit CountedProperty(const std::string& name) : PropertyString(name, "", nullValidator) { ++alive; }
    ~CountedProperty() override { --alive; }

    static int alive;
};

int CountedProperty::alive = 0;

}

// Both children named x are owned despite sharing a name: all three counted properties go when the
// root is deleted, the two through the group and y directly.
TEST(PropertyListOwnership, DeletingTheRootDeletesTheWholeTree)
{
    auto* root = new PropertyList("root");
    auto* group = new PropertyList("group");
    group->addProperty(new CountedProperty("x"));
    group->addProperty(new CountedProperty("x"));
    root->addProperty(group);
    root->addProperty(new CountedProperty("y"));
    EXPECT_EQ(CountedProperty::alive, 3);
    // Deleting through the base pointer reaches ~CountedProperty because that destructor is
    // virtual, as its override marks.
    delete static_cast<Property*>(root);
    EXPECT_EQ(CountedProperty::alive, 0);
}
