/*
 * Sends an image file to the reader for its format, which is found by peeking at its first bytes
 * and then rewinding. PNG, JPEG and Other files go to their own header readers and decoders. DDS,
 * KTX, ASTC and PVR files go through decodeTexture, which judges the header here before it hands
 * the stream to the engine's registered codec.
 */
#include "world/images/ImageDecoding.h"

#include "world/images/ImageFault.h"
#include "world/images/ImageFileFormat.h"
#include "world/images/JpegDecoding.h"
#include "world/images/PngDecoding.h"
#include "world/images/StbDecoding.h"
#include "world/images/TextureFileHeader.h"
#include "world/images/WatchedStream.h"

#include <OgreCodec.h>
#include <OgreException.h>

#include <limits>
#include <memory>

namespace
{
const char* const decodingSource = "decodeImage";

/// The format of the file in stream, from its signature; the stream is
/// back where it was.
ImageFileFormat formatOf(Ogre::DataStream& stream)
{
    // The position is remembered so that peeking leaves the stream where it was, and each reader
    // then sees the file from its first byte.
    const size_t start = stream.tell();
    std::string signature(IMAGE_SIGNATURE_BYTES, '\0');
    // A file shorter than IMAGE_SIGNATURE_BYTES yields fewer bytes, and the string shrinks to what
    // was read: a 3-byte file is judged on 3 bytes.
    signature.resize(stream.read(&signature[0], signature.size()));
    stream.seek(start);
    if (signature.empty())
        imageFault("The file is empty.", decodingSource);
    return recogniseImageFile(signature);
}

ImageHeader readHeaderOf(ImageFileFormat format, Ogre::DataStream& stream)
{
    switch (format)
    {
    case ImageFileFormat::Png:
        return readPngHeader(stream);
    case ImageFileFormat::Jpeg:
        return readJpegHeader(stream);
    case ImageFileFormat::Other:
        return readStbHeader(stream);
    default:
        // Dds, Ktx, Astc and Pvr share one header reader, which is told which format to expect.
        return readTextureFileHeader(format, stream);
    }
}

/// A compressed texture format: the engine's name of its codec, and its own.
struct TextureCodec
{
    const char* codec;
    const char* kind;
};

TextureCodec codecOf(ImageFileFormat format)
{
    switch (format)
    {
    case ImageFileFormat::Dds:
        return {"dds", "DDS"};
    case ImageFileFormat::Ktx:
        return {"ktx", "KTX"};
    case ImageFileFormat::Astc:
        return {"astc", "ASTC"};
    default:
        return {"pvr", "PVR"};
    }
}

/// Decodes a compressed texture through the engine's own codec for it, once
/// its header has passed; the codec must find the whole image in the file.
void decodeTexture(ImageFileFormat format, Ogre::DataStream& stream, unsigned maxSide, Ogre::Image& image)
{
    const size_t start = stream.tell();
    const ImageHeader header = readTextureFileHeader(format, stream);
    checkImageSides(header, maxSide, decodingSource);
    // Reading the header moved the stream. The level check and the codec each need it back at the
    // file's first byte, so it is rewound here and again before loading.
    stream.seek(start);
    checkTextureFileLevels(format, stream);
    const TextureCodec texture = codecOf(format);
    const std::string kind = texture.kind;
    if (!Ogre::Codec::isCodecRegistered(texture.codec))
        imageFault("The engine has no decoder for " + kind + " images.", decodingSource);
    stream.seek(start);
    // The codec reads through a wrapper, so a read past the file's end can be detected after the
    // load instead of being accepted.
    const auto watched = std::make_shared<WatchedStream>(stream);
    try
    {
        image.load(watched, texture.codec);
    }
    catch (const Ogre::Exception& e)
    {
        // The engine's own description is kept, prefixed by the format's name.
        imageFault("The engine cannot decode the " + kind + " file: " + e.getDescription(), decodingSource);
    }
    if (watched->readPastEnd())
        imageFault("The file ends before the image does.", decodingSource);
    if (image.getFormat() == Ogre::PF_UNKNOWN)
        imageFault("The " + kind + " file's pixel format is one the engine does not know.", decodingSource);
    // The codec's image must have the size the header gave, since that size is the one checked
    // against maxSide.
    if (image.getWidth() != header.width || image.getHeight() != header.height)
        imageFault("The " + kind + " file is damaged: its header and its image differ in size.", decodingSource);
}
} // namespace

ImageHeader readImageHeader(Ogre::DataStream& stream)
{
    const ImageHeader header = readHeaderOf(formatOf(stream), stream);
    // With the largest unsigned as the limit, only a side of 0 is refused here.
    checkImageSides(header, std::numeric_limits<unsigned>::max(), decodingSource);
    return header;
}

void decodeImage(Ogre::DataStream& stream, unsigned maxSide, Ogre::Image& image)
{
    switch (const ImageFileFormat format = formatOf(stream))
    {
    case ImageFileFormat::Png:
        decodePng(stream, maxSide, image);
        break;
    case ImageFileFormat::Jpeg:
        decodeJpeg(stream, maxSide, image);
        break;
    case ImageFileFormat::Other:
        decodeStb(stream, maxSide, image);
        break;
    default:
        decodeTexture(format, stream, maxSide, image);
    }
}
