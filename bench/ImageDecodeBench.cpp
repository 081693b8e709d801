// Decoding the images a user names: how long the damaged images of the bad
// cases take to be refused, and how much memory; the default heightmap and
// texture decoded by our readers and by the engine's own codec; and the most
// work a file may ask for: a progressive JPEG of the most scans the reader
// takes, and a PNG of the largest texture that compresses to almost nothing.
#include "bench/PeakMemory.h"

#include "support/FileBytes.h"
#include "support/HeadlessEngine.h"
#include "support/ImageFiles.h"
#include "world/images/JpegDecoding.h"
#include "world/properties/Validators.h"

#include <OgreException.h>
#include <OgreImage.h>

#include <benchmark/benchmark.h>

#include <string>

namespace
{
const std::string badImages = std::string(VELLUMAR_TEST_DATA_DIR) + "/bad-images/";
const std::string textures = std::string(VELLUMAR_TEST_DATA_DIR) + "/../../Media/materials/textures/";

/// Decodes file as the program decodes a texture; whether it was refused.
bool decoded(const std::string& file, Ogre::Image& image)
{
    try
    {
        decodeImageBytes(image, file, MAX_TEXTURE_SIDE);
        return true;
    }
    catch (const Ogre::Exception&)
    {
        return false;
    }
}

/// Decodes the file again and again with our readers; the counters give the
/// highest resident memory over the run and whether the file was refused.
void ours(benchmark::State& state, std::string file)
{
    HeadlessEngine::instance();
    bench::resetPeakMemory();
    bool refused = false;
    for (auto _ : state)
    {
        Ogre::Image image;
        refused = !decoded(file, image);
        benchmark::DoNotOptimize(image.getData());
    }
    state.counters["refused"] = refused;
    state.counters["peakMB"] = bench::peakMegabytes();
}

/// The engine's own codec on the same file: only for files it reads well.
void engines(benchmark::State& state, std::string file, const char* codec)
{
    HeadlessEngine::instance();
    for (auto _ : state)
    {
        Ogre::Image image;
        image.load(Ogre::DataStreamPtr(new Ogre::MemoryDataStream(&file[0], file.size(), false, true)), codec);
        benchmark::DoNotOptimize(image.getData());
    }
}

/// A grey PNG of the largest texture, all black: 64 MB of pixels in a file
/// of about 64 kB.
std::string largestBlackPng()
{
    const std::uint32_t side = MAX_TEXTURE_SIDE;
    return image_files::pngFile(side, side, 0, 8, std::string(size_t(side) * side, '\0'));
}
} // namespace

BENCHMARK_CAPTURE(ours, RefusedJpegDamaged, fileBytes(badImages + "jpeg-damaged/tex.jpg"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ours, RefusedPngDamaged, fileBytes(badImages + "png-damaged/hm.png"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ours, RefusedHdrTruncated, fileBytes(badImages + "hdr-truncated/hdr_trunc.hdr"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ours, DefaultHeightmap, fileBytes(textures + "terrain1.png"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(engines, DefaultHeightmap, fileBytes(textures + "terrain1.png"), "png")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ours, DefaultTexture, fileBytes(textures + "terrain_texture1.jpg"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(engines, DefaultTexture, fileBytes(textures + "terrain_texture1.jpg"), "jpg")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ours, JpegOfTheMostScans, image_files::jpegOfScans(2048, 2048, MAX_JPEG_SCANS))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ours, LargestBlackPng, largestBlackPng())->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
