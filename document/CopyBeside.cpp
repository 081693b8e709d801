/*
 * Copies an image into a document's folder without replacing anything there. copyBesideDocument
 * reads the whole image into memory once, and that string serves both for comparing with files
 * already present and for writing the copy. copyName tries numbered names until one is free or
 * already holds the same bytes.
 */
#include "document/CopyBeside.h"

#include "document/ReplaceFile.h"

#include <OgreException.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace
{
/// The whole file at path; throws when it cannot be read.
std::string fileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The stream iterators read the buffer directly and leave the stream's state as opening set
    // it, so this throws when the file could not be opened.
    if (!in.good() && !in.eof())
        OGRE_EXCEPT(Ogre::Exception::ERR_FILE_NOT_FOUND, "The image " + path.string() + " cannot be read",
                    "copyBesideDocument");
    return bytes;
}

/// The name for the copy in folder: name itself, or with "-2", "-3", ...
/// before its extension, the first that is free or already holds bytes.
std::filesystem::path copyName(const std::filesystem::path& folder, const std::filesystem::path& name,
                               const std::string& bytes)
{
    std::filesystem::path candidate = folder / name;
    for (int number = 2;; ++number)
    {
        std::error_code error;
        // A name whose existence cannot be checked counts as taken, so it is never written over.
        if (!std::filesystem::exists(candidate, error) && !error)
            return candidate;
        // Reusing an identical file means exporting the same image twice leaves one copy. For
        // example, with "wall.png" taken by other bytes, the names tried are "wall-2.png", then
        // "wall-3.png".
        if (std::filesystem::is_regular_file(candidate, error) && fileBytes(candidate) == bytes)
            return candidate;
        // Each candidate is built from the original name, so the suffixes never pile up as
        // "wall-2-3.png".
        candidate = folder / (name.stem().string() + "-" + std::to_string(number) + name.extension().string());
    }
}
} // namespace

std::string copyBesideDocument(const std::string& imagePath, const std::string& documentPath)
{
    const std::filesystem::path image = imagePath;
    std::error_code error;
    if (!std::filesystem::is_regular_file(image, error))
        OGRE_EXCEPT(Ogre::Exception::ERR_FILE_NOT_FOUND, "The image " + imagePath + " is not a file that can be copied",
                    "copyBesideDocument");
    const std::string bytes = fileBytes(image);
    const std::filesystem::path copy = copyName(std::filesystem::path(documentPath).parent_path(),
                                                image.filename(), bytes);
    // When copyName returned a file that already holds these bytes, nothing is written.
    if (!std::filesystem::exists(copy, error))
        replaceFile(copy.string(), [&bytes](std::FILE* file) { std::fwrite(bytes.data(), 1, bytes.size(), file); });
    return "./" + copy.filename().string();
}
