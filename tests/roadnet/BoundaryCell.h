#pragma once

// Cells as seen in the wild, made over the test's primary network from their
// boundary and record, as the cases in tests/data/cases give them.

#include "CellFixture.h"

#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

/// A cell as seen in the wild: its boundary junctions (x, z) in order on the
/// flat terrain, boundary road i joining junction i and the next (from the
/// next when i is listed in reversed), each one straight plotted segment of
/// the given width, and the cell's record.
struct CellCase
{
    std::string name;
    std::vector<Ogre::Vector2> boundary;
    std::vector<unsigned> reversed;
    Ogre::Real roadWidth;
    CellGenParams params;
};

/// A case is shown by its name.
inline void PrintTo(const CellCase& c, std::ostream* out)
{
    *out << c.name;
}

/// The cases of a file of tests/data/cases: an object whose "cells" each
/// hold "seen" (the name), "boundary" ([x, z] pairs), "reversed",
/// "primaryWidth" and "params" (the record's fields by their names).
inline std::vector<CellCase> readCellCases(const std::string& name)
{
    using boost::property_tree::ptree;
    ptree file;
    boost::property_tree::read_json(std::string(VELLUMAR_TEST_DATA_DIR) + "/cases/" + name, file);
    std::vector<CellCase> cases;
    for (const ptree::value_type& entry : file.get_child("cells"))
    {
        const ptree& cell = entry.second;
        CellCase c;
        c.name = cell.get<std::string>("seen");
        for (const ptree::value_type& point : cell.get_child("boundary"))
        {
            const ptree& pair = point.second;
            c.boundary.emplace_back(pair.front().second.get_value<float>(), pair.back().second.get_value<float>());
        }
        for (const ptree::value_type& road : cell.get_child("reversed"))
            c.reversed.push_back(road.second.get_value<unsigned>());
        c.roadWidth = cell.get<float>("primaryWidth");
        const ptree& p = cell.get_child("params");
        c.params = {p.get<int>("type"), p.get<int>("seed"), p.get<float>("segmentSize"),
                    p.get<float>("segmentDeviance"), p.get<unsigned>("degree"), p.get<float>("degreeDeviance"),
                    p.get<float>("aspect"), p.get<float>("snapSize"), p.get<float>("buildingHeight"),
                    p.get<float>("buildingDeviance"), p.get<float>("roadWidth"), p.get<unsigned>("roadLimit"),
                    p.get<float>("connectivity"), p.get<float>("pavementWidth"), p.get<float>("pavementHeight"),
                    p.get<float>("lotWidth"), p.get<float>("lotDepth"), p.get<float>("lotDeviance"),
                    p.get<bool>("debug"), p.get<bool>("mcbdebug")};
        cases.push_back(c);
    }
    return cases;
}

class BoundaryCellTest : public CellTest
{
protected:
    /// The case's junctions, roads and cell over the fixture's network.
    WorldCell& caseCell(const CellCase& c)
    {
        std::vector<cellnet::StubJunction*> junctions;
        for (const Ogre::Vector2& p : c.boundary)
            junctions.push_back(&net.junction(p.x, p.y));
        const size_t n = junctions.size();
        for (unsigned i = 0; i < n; ++i)
        {
            cellnet::StubJunction* a = junctions[i];
            cellnet::StubJunction* b = junctions[(i + 1) % n];
            const bool reversed = std::find(c.reversed.begin(), c.reversed.end(), i) != c.reversed.end();
            net.road(reversed ? *b : *a, reversed ? *a : *b).setWidth(c.roadWidth);
        }
        return cell(std::vector<NodeInterface*>(junctions.begin(), junctions.end()), c.params);
    }
};
