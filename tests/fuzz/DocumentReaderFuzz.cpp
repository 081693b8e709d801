// libFuzzer target of the world document reader. Whatever the bytes, the
// reader must end without a fault, and:
// - a document it accepts writes a document that it reads back whole;
// - a text the shape check accepts is parsed by the XML library no deeper
//   and into no more nodes than the check allowed (checked with small limits,
//   so that a disagreement shows on small inputs).

#include "document/WorldDocumentReader.h"
#include "document/WorldDocumentWriter.h"
#include "document/XmlShape.h"

#include <tinyxml.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace
{
[[noreturn]] void fault(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

void checkRoundTrip(const WorldRecord& world)
{
    WorldDocumentReader reader(RoadGenParams(), CellGenParams::preset(CellGenParams::MANHATTAN));
    WorldRecord again;
    if (!reader.readText(worldDocumentText(world), "", again))
        fault(("a world that was read writes a document that is refused: " + reader.getError()).c_str());
    if (again.junctions.size() != world.junctions.size() || again.roads.size() != world.roads.size()
        || again.cells.size() != world.cells.size())
        fault("a world that was read writes a document that reads back with other parts");
}

/// Depth and node count of the parsed tree, walked without recursion.
void checkParsedShape(const std::string& text, const XmlShapeLimits& limits)
{
    TiXmlDocument document;
    document.Parse(text.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    std::size_t nodes = 0;
    std::vector<std::pair<const TiXmlNode*, unsigned>> open;
    for (const TiXmlNode* child = document.FirstChild(); child; child = child->NextSibling())
        open.emplace_back(child, 1u);
    while (!open.empty())
    {
        const auto [node, depth] = open.back();
        open.pop_back();
        ++nodes;
        if (node->ToElement() && depth > limits.maxDepth)
            fault("the XML library parsed elements deeper than the shape check allowed");
        for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling())
            open.emplace_back(child, depth + 1);
    }
    // The declaration is one node more than the check counts as a node.
    if (nodes > limits.maxNodes + 1)
        fault("the XML library parsed more nodes than the shape check allowed");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    WorldDocumentReader reader(RoadGenParams(), CellGenParams::preset(CellGenParams::MANHATTAN));
    WorldRecord world;
    if (reader.readText(text, "", world))
        checkRoundTrip(world);

    const XmlShapeLimits small{4, 64, 64, 4};
    if (checkXmlShape(text, small).empty())
        checkParsedShape(text, small);
    return 0;
}
