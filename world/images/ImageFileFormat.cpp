/*
 * Tells a file's format by matching its first bytes against a fixed table of signatures, and falls
 * back to Other.
 */
#include "world/images/ImageFileFormat.h"

namespace
{
struct Signature
{
    ImageFileFormat format;
    std::string bytes;
};

const Signature signatures[] = {
    {ImageFileFormat::Png, std::string("\x89PNG\r\n\x1a\n", 8)},
    {ImageFileFormat::Jpeg, std::string("\xFF\xD8", 2)},
    {ImageFileFormat::Dds, std::string("DDS ", 4)},
    {ImageFileFormat::Ktx, std::string("\xABKTX 11\xBB\r\n\x1A\n", 12)},
    {ImageFileFormat::Astc, std::string("\x13\xAB\xA1\x5C", 4)},
    {ImageFileFormat::Pvr, std::string("PVR\x03", 4)},
};
} // namespace

ImageFileFormat recogniseImageFile(const std::string& firstBytes)
{
    for (const Signature& signature : signatures)
        if (firstBytes.compare(0, signature.bytes.size(), signature.bytes) == 0)
            return signature.format;
    return ImageFileFormat::Other;
}
