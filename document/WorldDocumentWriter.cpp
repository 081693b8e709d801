/*
 * Turns a WorldRecord into a TinyXML tree and then into printed text, and saves that text to disk.
 * worldToXML builds the root from cameraToXML, terrainToXML, graphToXML and one cellToXML per
 * cell. Each builder allocates its element with new and links it under its parent, so the root
 * owns the whole tree. Junction ids are the junctions' record indexes written as text, which keeps
 * references in edges, cycles and filaments in step with the nodes. worldDocumentText wraps the
 * root in a document with a declaration and prints it, and saveWorldDocument hands that text to
 * replaceFile.
 */
#include "document/WorldDocumentWriter.h"

#include "document/DocumentNumbers.h"
#include "document/GenParamsXML.h"
#include "document/ReplaceFile.h"
#include "document/XmlCharacters.h"
#include "document/XmlElements.h"

#include <OgreException.h>
#include <tinyxml.h>

namespace
{
// The junction at index 3 is written as id "3" in its node and in every edge, cycle or filament
// that names it.
std::string junctionId(std::size_t index)
{
    return std::to_string(index);
}

// documentRealText formats every real the writer emits.
void setReal(TiXmlElement* element, const char* name, Ogre::Real value)
{
    element->SetAttribute(name, documentRealText(value));
}

void setVector(TiXmlElement* element, const Ogre::Vector3& v)
{
    setReal(element, "x", v.x);
    setReal(element, "y", v.y);
    setReal(element, "z", v.z);
}

TiXmlElement* cameraToXML(const WorldRecord::Camera& camera)
{
    auto* element = new TiXmlElement("camera");
    // The reader reads the camera only under this id.
    element->SetAttribute("id", "edit_cam");
    // An absent part is written as the zero vector or the identity, so reading the document back
    // gives all three parts set.
    setVector(appendChildElement(element, "position"), camera.position.value_or(Ogre::Vector3::ZERO));
    const Ogre::Quaternion q = camera.orientation.value_or(Ogre::Quaternion::IDENTITY);
    TiXmlElement* orientation = appendChildElement(element, "camOrientation");
    setReal(orientation, "w", q.w);
    setReal(orientation, "x", q.x);
    setReal(orientation, "y", q.y);
    setReal(orientation, "z", q.z);
    setVector(appendChildElement(element, "nodePosition"), camera.nodePosition.value_or(Ogre::Vector3::ZERO));
    return element;
}

TiXmlElement* terrainToXML(const std::vector<WorldRecord::TerrainGroup>& terrain)
{
    auto* element = new TiXmlElement("terrain");
    for (const WorldRecord::TerrainGroup& group : terrain)
    {
        TiXmlElement* groupElement = appendChildElement(element, group.name.c_str());
        for (const WorldRecord::TerrainValue& value : group.values)
            appendChildElement(groupElement, value.name.c_str())->SetAttribute("value", xmlSafeText(value.value));
    }
    return element;
}

TiXmlElement* graphToXML(const WorldRecord& world)
{
    auto* graph = new TiXmlElement("graph");
    graph->SetAttribute("id", "roadgraph");
    graph->SetAttribute("edgedefault", "undirected");
    // All nodes come before any edge, in record order, so node ids run 0, 1, 2 and so on in
    // document order.
    for (std::size_t i = 0; i < world.junctions.size(); ++i)
    {
        TiXmlElement* node = appendChildElement(graph, "node");
        node->SetAttribute("id", junctionId(i));
        // Junction.position.y holds the world z; it is stored in the attribute y.
        setReal(node, "x", world.junctions[i].position.x);
        setReal(node, "y", world.junctions[i].position.y);
        // Labels are free text, so they pass through xmlSafeText; e.g. a stray byte E9 is written
        // as the character U+00E9.
        node->SetAttribute("label", xmlSafeText(world.junctions[i].label));
    }
    for (const WorldRecord::Road& road : world.roads)
        graph->LinkEndChild(roadToXML(road));
    return graph;
}

void appendNode(TiXmlElement* parent, std::size_t junction)
{
    appendChildElement(parent, "node")->SetAttribute("id", junctionId(junction));
}
} // namespace

TiXmlElement* worldToXML(const WorldRecord& world)
{
    auto* root = new TiXmlElement("WorldDocument");
    root->LinkEndChild(cameraToXML(world.camera));
    root->LinkEndChild(terrainToXML(world.terrain));
    root->LinkEndChild(graphToXML(world));
    // cells is written even for a world without cells, always with a fixed id.
    TiXmlElement* cells = appendChildElement(root, "cells");
    cells->SetAttribute("id", "cellset0");
    for (const WorldRecord::Cell& cell : world.cells)
        cells->LinkEndChild(cellToXML(world, cell));
    return root;
}

TiXmlElement* roadToXML(const WorldRecord::Road& road)
{
    auto* edge = new TiXmlElement("edge");
    edge->SetAttribute("source", junctionId(road.source));
    edge->SetAttribute("target", junctionId(road.target));
    writeRoadGenParams(appendChildElement(edge, "genparams"), road.params);
    return edge;
}

TiXmlElement* cellToXML(const WorldRecord& world, const WorldRecord::Cell& cell)
{
    auto* element = new TiXmlElement("cell");
    TiXmlElement* cycle = appendChildElement(element, "cycle");
    for (std::size_t junction : cell.cycle)
        appendNode(cycle, junction);
    TiXmlElement* filaments = appendChildElement(element, "filaments");
    // Filaments are written by their end junctions rather than by road index, source first; each
    // road index must lie within world.roads.
    for (std::size_t road : cell.filaments)
    {
        TiXmlElement* filament = appendChildElement(filaments, "filament");
        appendNode(filament, world.roads[road].source);
        appendNode(filament, world.roads[road].target);
    }
    writeCellGenParams(appendChildElement(element, "genparams"), cell.params);
    return element;
}

std::string worldDocumentText(const WorldRecord& world)
{
    TiXmlDocument document;
    // The printer puts this declaration on the first line.
    document.LinkEndChild(new TiXmlDeclaration("1.0", "", "yes"));
    document.LinkEndChild(worldToXML(world));
    TiXmlPrinter printer;
    // Four spaces per nesting level.
    printer.SetIndent("    ");
    document.Accept(&printer);
    return printer.Str();
}

bool saveWorldDocument(const std::string& path, const WorldRecord& world, std::string& message)
{
    // Built before the try, so only failures that replaceFile raises as Ogre::Exception become a
    // message.
    const std::string text = worldDocumentText(world);
    try
    {
        replaceFile(path, [&text](std::FILE* file) { std::fwrite(text.data(), 1, text.size(), file); });
        return true;
    }
    catch (const Ogre::Exception& e)
    {
        message = "The world could not be saved: " + e.getDescription();
        return false;
    }
}
