#pragma once

#include "document/WorldRecord.h"

#include <string>

namespace document_test
{
/// A world of n x n square cells, 100 apart, on a grid of (n + 1)^2 labelled
/// junctions joined by roads along the grid lines, plus one dead-end road
/// into the first cell (its filament). Cells take the presets in turn, with
/// seeds 1, 2, ...; roads differ in their parameters. Every real has at most
/// six decimals, so the world survives a document unchanged. The terrain
/// holds the terrain tree's four groups with their default values.
WorldRecord gridWorld(unsigned n);

/// The road and cell records readers in these tests start from.
RoadGenParams roadDefaults();
CellGenParams cellDefaults();

/// Checks that a and b hold the same world, field by field.
void expectSameWorld(const WorldRecord& a, const WorldRecord& b);

/// A document with the given inner text of graph and of cells, after a
/// camera and an empty terrain.
std::string documentWith(const std::string& graph, const std::string& cells = "");

/// A node element of the graph with that id at (x, y).
std::string node(const std::string& id, double x = 0.0, double y = 0.0, const std::string& label = "");
/// An edge element between the ids, with the given genparams children.
std::string edge(const std::string& source, const std::string& target, const std::string& genparams = "");
/// A cell element with the cycle's ids, filaments as (source, target) id
/// pairs, and the given genparams children.
std::string cell(const std::vector<std::string>& cycle,
                 const std::vector<std::pair<std::string, std::string>>& filaments = {},
                 const std::string& genparams = "");
/// Three junctions "a", "b", "c" joined in a triangle, and a fourth "d"
/// joined to "a" only.
std::string triangleGraph();
} // namespace document_test
