// Writes the image fuzz target's first inputs: one small valid image of each
// format the decoders read, into the folder named on the command line.

#include "support/ImageFiles.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <utility>

using namespace image_files;

int main(int argc, char** argv)
{
    // Exactly one argument, the folder, is taken, and misuse exits with 2.
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    // Each name's extension gives the format. The palette PNG has 256 three-byte entries and 16
    // alpha bytes. The 16-bit RGBA PNG's rows are 72 bytes: 9 pixels times 4 channels times 2
    // bytes.
    const std::pair<const char*, std::string> seeds[] = {
        {"grey.png", greyPng(9, 5)},
        {"palette.png", pngFile(9, 5, 3, 8, samples(9, 5, 1), pngChunk("PLTE", samples(256, 1, 3))
                                                                     + pngChunk("tRNS", samples(16, 1, 1)))},
        {"rgba16.png", pngFile(9, 5, 6, 16, samples(72, 5, 1))},
        {"baseline.jpg", jpegFile(17, 9, 3, false)},
        {"progressive.jpg", jpegFile(17, 9, 3, true)},
        {"grey.jpg", jpegFile(9, 5, 1, false)},
        {"colour.bmp", bmpFile(9, 5)},
        {"grey.gif", gifFile(9, 5)},
        {"grey.tga", tgaFile(9, 5, 1)},
        {"colour.tga", tgaFile(9, 5, 3)},
        {"colour.psd", psdFile(9, 5)},
        {"colour.pic", picFile(9, 5)},
        {"runs.hdr", hdrFile(9, 5)},
        {"flat.hdr", hdrFile(4, 5)},
        {"grey.pgm", netpbmFile('5', 9, 5, samples(9, 5, 1))},
        {"colour.ppm", netpbmFile('6', 9, 5, samples(9, 5, 3))},
        {"rgba.dds", ddsFile(8, 4)},
        {"etc1.ktx", ktxFile(8, 4)},
        {"blocks.astc", astcFile(8, 4)},
        {"rgba.pvr", pvrFile(8, 4)},
    };
    for (const auto& [name, bytes] : seeds)
    {
        // Binary mode writes the bytes unchanged on every platform.
        std::ofstream file(std::string(argv[1]) + "/" + name, std::ios::binary);
        file << bytes;
        // The stream's state covers both a folder that cannot be opened and a failed write. The
        // first failure ends the run with 1, leaving the files already written.
        if (!file)
        {
            std::fprintf(stderr, "cannot write %s\n", name);
            return 1;
        }
    }
    return 0;
}
