// Writes the fuzz target's first inputs: world documents as the writer
// writes them, into the folder named on the command line.

#include "document/WorldDocumentWriter.h"

#include "document/WorldRecordSamples.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    // This world's label holds every character XML escapes plus a line break, its first terrain
    // value is a path, and its cell has a snap size of zero.
    WorldRecord labelled = document_test::gridWorld(1);
    labelled.junctions[0].label = "<b> & \"quoted\" 'single'\n";
    labelled.terrain[0].values[0].value = "./maps/heightmap.png";
    labelled.cells[0].params.snapSize = 0.0f;
    // Grids of 0, 1 and 2 cells a side give worlds of 0, 1 and 4 cells, next to a world with
    // nothing in it.
    const std::pair<const char*, WorldRecord> seeds[] = {
        {"empty.vrx", WorldRecord()},
        {"dead_end.vrx", document_test::gridWorld(0)},
        {"one_cell.vrx", document_test::gridWorld(1)},
        {"labelled.vrx", labelled},
        {"four_cells.vrx", document_test::gridWorld(2)},
    };
    for (const auto& [name, world] : seeds)
    {
        std::string message;
        // A failed save fills message, which is printed before the run ends with 1.
        if (!saveWorldDocument(std::string(argv[1]) + "/" + name, world, message))
        {
            std::fprintf(stderr, "%s\n", message.c_str());
            return 1;
        }
    }
    return 0;
}
