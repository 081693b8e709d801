/*
 * Writes and reads road and cell generation parameters as child elements of a genparams element,
 * each carrying a "value" attribute. Each record has a static table of Field entries that pairs an
 * element name with a write function and a read function. writeFields emits the elements in table
 * order. readFields matches every child by name against the whole table, so document order does
 * not matter, unknown elements are skipped, and a repeated element overrides the earlier one. Most
 * entries come from the helpers that take a pointer to member; fields with their own rules have
 * their own lambdas.
 */
#include "document/GenParamsXML.h"

#include "document/DocumentNumbers.h"
#include "document/DocumentValues.h"
#include "document/XmlElements.h"

#include <tinyxml.h>

#include <cmath>
#include <type_traits>
#include <vector>

namespace
{
/// One field of a record: how it is written and how a value element
/// (present in the document) is read into it.
template <typename Record>
struct Field
{
    // The name serves both as the element written and as the key matched when reading.
    const char* name;
    std::string (*write)(const Record&);
    void (*read)(const TiXmlElement&, Record&);
};

// MemberOf takes the class out of a pointer-to-member type, so integerField<&CellGenParams::seed>
// needs no separate record argument.
template <typename Member>
struct MemberOf;
template <typename R, typename V>
struct MemberOf<V R::*>
{
    using Record = R;
};
template <auto member>
using RecordOf = typename MemberOf<decltype(member)>::Record;

/// The integer of the value element, or fallback when it has none.
int integerOr(const TiXmlElement& element, int fallback)
{
    // The fallback is preset because readIntegerAttribute leaves value untouched when the
    // attribute is absent or holds no number.
    int value = fallback;
    readIntegerAttribute(element, "value", value);
    return value;
}

/// A signed integer field; unsigned fields are written and read through int.
template <auto member>
Field<RecordOf<member>> integerField(const char* name)
{
    using Record = RecordOf<member>;
    // The int conversion on reading wraps into unsigned members: "-1" read into a 16-bit unsigned
    // member gives 65535.
    return {name, [](const Record& r) { return documentIntegerText(static_cast<int>(r.*member)); },
            [](const TiXmlElement& e, Record& r) {
                // value stays uninitialised when nothing is read, but it is used only after
                // readIntegerAttribute returns true.
                int value;
                if (readIntegerAttribute(e, "value", value))
                    r.*member = static_cast<std::remove_reference_t<decltype(r.*member)>>(value);
            }};
}

template <auto member>
Field<RecordOf<member>> realField(const char* name)
{
    using Record = RecordOf<member>;
    // The float widens to double and keeps six decimals, so 0.0000004 is written as "0.000000" and
    // reads back as 0.
    return {name, [](const Record& r) { return documentRealText(r.*member); },
            [](const TiXmlElement& e, Record& r) {
                double value;
                // readRealAttribute has already refused magnitudes beyond float, so narrowing
                // gives a finite float.
                if (readRealAttribute(e, "value", value))
                    r.*member = static_cast<float>(value);
            }};
}

/// The road width, refused beyond MAX_ROAD_WIDTH either way: a surface far
/// wider than the world puts its corners and bounds beyond single
/// precision, and the engine cannot draw it.
void readRoadWidth(const TiXmlElement& element, RoadGenParams& params)
{
    double value;
    if (!readRealAttribute(element, "value", value))
        return;
    // fabs makes the bound apply to negative widths as well.
    if (std::fabs(value) > MAX_ROAD_WIDTH)
    {
        // The bound is truncated to an integer just for the message.
        const std::string bound = documentIntegerText(int(MAX_ROAD_WIDTH));
        throw DocumentError("The road width in " + describe(element) + " lies outside -" + bound + " to " + bound
                            + " metres: no road surface can be built from it.");
    }
    params.roadWidth = static_cast<float>(value);
}

const std::vector<Field<RoadGenParams>>& roadFields()
{
    static const std::vector<Field<RoadGenParams>> fields = {
        integerField<&RoadGenParams::algorithm>("algorithm"),
        realField<&RoadGenParams::sampleSize>("sampleSize"),
        realField<&RoadGenParams::segmentDrawSize>("segmentDrawSize"),
        {"sampleDeviance", [](const RoadGenParams& r) { return documentRealText(r.sampleDeviance); },
         [](const TiXmlElement& e, RoadGenParams& r) {
             // Unlike the other reals, an element present without a readable number resets
             // sampleDeviance to 0 instead of leaving it untouched.
             double value = 0.0;
             readRealAttribute(e, "value", value);
             r.sampleDeviance = static_cast<float>(value);
         }},
        {"roadWidth", [](const RoadGenParams& r) { return documentRealText(r.roadWidth); }, readRoadWidth},
        {"numOfSamples", [](const RoadGenParams& r) { return documentIntegerText(r.numOfSamples); },
         [](const TiXmlElement& e, RoadGenParams& r) {
             // A missing or unreadable value gives 1. The masking keeps only the low 16 bits:
             // 70000 becomes 4464, and -1 becomes 65535.
             r.numOfSamples = static_cast<Ogre::uint16>(static_cast<unsigned>(integerOr(e, 1)) & 0xffffu);
         }},
        {"debug", [](const RoadGenParams& r) { return documentIntegerText(r.debug ? 1 : 0); },
         [](const TiXmlElement& e, RoadGenParams& r) {
             int value;
             // Only exactly 1 sets debug; 2 clears it, unlike the cell flags, which any integer
             // other than 0 sets.
             if (readIntegerAttribute(e, "value", value))
                 r.debug = value == 1;
         }},
    };
    return fields;
}

/// A cell flag, written as a real and set by any integer but 0.
template <bool CellGenParams::*member>
Field<CellGenParams> flagField(const char* name)
{
    // The flag is written as "1.000000" or "0.000000", and the integer reader stops at the point,
    // so it reads back as 1 or 0.
    return {name, [](const CellGenParams& r) { return documentRealText(r.*member ? 1.0 : 0.0); },
            [](const TiXmlElement& e, CellGenParams& r) {
                int value;
                if (readIntegerAttribute(e, "value", value))
                    r.*member = value != 0;
            }};
}

const std::vector<Field<CellGenParams>>& cellFields()
{
    // This order is the order of the elements written.
    static const std::vector<Field<CellGenParams>> fields = {
        integerField<&CellGenParams::seed>("seed"),
        integerField<&CellGenParams::type>("type"),
        realField<&CellGenParams::segmentSize>("segmentSize"),
        realField<&CellGenParams::segmentDeviance>("segmentDeviance"),
        integerField<&CellGenParams::degree>("degree"),
        realField<&CellGenParams::degreeDeviance>("degreeDeviance"),
        realField<&CellGenParams::aspect>("aspect"),
        realField<&CellGenParams::snapSize>("snapSize"),
        realField<&CellGenParams::roadWidth>("roadWidth"),
        realField<&CellGenParams::buildingHeight>("buildingHeight"),
        realField<&CellGenParams::buildingDeviance>("buildingDeviance"),
        realField<&CellGenParams::connectivity>("connectivity"),
        realField<&CellGenParams::pavementWidth>("pavementWidth"),
        realField<&CellGenParams::pavementHeight>("pavementHeight"),
        realField<&CellGenParams::lotWidth>("lotWidth"),
        realField<&CellGenParams::lotDepth>("lotDepth"),
        realField<&CellGenParams::lotDeviance>("lotDeviance"),
        flagField<&CellGenParams::debug>("debug"),
        flagField<&CellGenParams::mcbdebug>("mcbdebug"),
    };
    return fields;
}

template <typename Record>
void writeFields(TiXmlElement* genparams, const Record& params, const std::vector<Field<Record>>& fields)
{
    for (const Field<Record>& field : fields)
        appendChildElement(genparams, field.name)->SetAttribute("value", field.write(params));
}

template <typename Record>
void readFields(const TiXmlElement& genparams, Record& params, const std::vector<Field<Record>>& fields)
{
    // NextSiblingElement passes over comments and text between elements; only a non-element in
    // first place stops the reading.
    for (const TiXmlElement* child = firstListed(genparams); child; child = child->NextSiblingElement())
    {
        // The inner loop goes on after a match, which is harmless while the names in a table are
        // distinct.
        for (const Field<Record>& field : fields)
        {
            if (child->ValueStr() == field.name)
                field.read(*child, params);
        }
    }
}
} // namespace

void writeRoadGenParams(TiXmlElement* genparams, const RoadGenParams& params)
{
    writeFields(genparams, params, roadFields());
}

void writeCellGenParams(TiXmlElement* genparams, const CellGenParams& params)
{
    writeFields(genparams, params, cellFields());
}

// Only fields whose element is present are touched, so params should hold its defaults before this
// call.
void readRoadGenParams(const TiXmlElement& genparams, RoadGenParams& params)
{
    readFields(genparams, params, roadFields());
}

void readCellGenParams(const TiXmlElement& genparams, CellGenParams& params)
{
    readFields(genparams, params, cellFields());
}
