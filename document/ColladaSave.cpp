// Saving: the texture copies, then the document.

#include "document/ColladaDoc.h"

#include "document/ReplaceFile.h"

#include <OgreException.h>
#include <OgreLogManager.h>

#include <filesystem>
#include <memory>

namespace
{
namespace fs = std::filesystem;

/// Where the textures of the media are, relative to the working directory.
const std::string textureSource = "./Media/materials/textures/";

[[noreturn]] void fail(Ogre::Exception::ExceptionCodes code, const std::string& description)
{
    OGRE_EXCEPT(code, description, "ColladaDoc::save");
}

/// Puts a copy of source at destination. Whatever file stands there already
/// is removed first, not followed: a symbolic link goes and what it leads to
/// stays as it was; an earlier copy goes whatever its permissions. A folder
/// there is refused. Nothing is done when destination is source itself (the
/// texture folder is the media's own).
void copyFile(const fs::path& source, const fs::path& destination)
{
    const fs::file_status standing = fs::symlink_status(destination);
    if (fs::is_directory(standing))
        fail(Ogre::Exception::ERR_CANNOT_WRITE_TO_FILE,
             destination.string() + ": is a folder, so it is not replaced by the texture");
    std::error_code ignored;
    if (!fs::is_symlink(standing) && fs::equivalent(source, destination, ignored))
        return;
    if (!fs::is_regular_file(source))
        fail(Ogre::Exception::ERR_FILE_NOT_FOUND, "the texture " + source.string() + " is missing");
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(source.c_str(), "rb"), &std::fclose);
    if (!in)
        fail(Ogre::Exception::ERR_CANNOT_WRITE_TO_FILE, "the texture " + source.string() + " cannot be opened");
    fs::remove(destination);
    replaceFile(destination.string(), [&](std::FILE* out) {
        char buffer[1 << 16];
        size_t length;
        while ((length = std::fread(buffer, 1, sizeof buffer, in.get())) > 0)
            if (std::fwrite(buffer, 1, length, out) != length)
                fail(Ogre::Exception::ERR_CANNOT_WRITE_TO_FILE, destination.string() + " cannot be written");
        if (std::ferror(in.get()))
            fail(Ogre::Exception::ERR_CANNOT_WRITE_TO_FILE, "the texture " + source.string() + " cannot be read");
    });
}
} // namespace

bool ColladaDoc::save()
{
    try
    {
        if (getBaseName().empty())
            fail(Ogre::Exception::ERR_INVALIDPARAMS, "the file name is empty");
        copyTextures();
        replaceFile(outputPath, [this](std::FILE* file) { print(file); });
        return true;
    }
    catch (const std::exception& error)
    {
        Ogre::LogManager::getSingleton().logMessage("ColladaDoc: could not save " + outputPath + ": "
                                                    + error.what());
        return false;
    }
}

void ColladaDoc::copyTextures() const
{
    const fs::path folder = getDirectory() + textureFolder;
    fs::create_directory(folder);
    if (!fs::is_directory(folder))
        fail(Ogre::Exception::ERR_CANNOT_WRITE_TO_FILE, folder.string() + " is not a folder");
    for (const auto& texture : textureNames)
        copyFile(textureSource + texture.first, folder / texture.first);
}

void ColladaDoc::print(std::FILE* file) const
{
    xmlDocument.FirstChild()->Print(file, 0);
    std::fputs("\n<COLLADA", file);
    for (const TiXmlAttribute* attribute = rootElement->FirstAttribute(); attribute; attribute = attribute->Next())
    {
        std::fputc(' ', file);
        attribute->Print(file, 0);
    }
    std::fputs(">\n", file);
    for (const TiXmlNode* child = rootElement->FirstChild(); child; child = child->NextSibling())
    {
        if (!isWritten(child))
            continue;
        child->Print(file, 1);
        std::fputc('\n', file);
    }
    std::fputs("</COLLADA>\n", file);
}

bool ColladaDoc::isWritten(const TiXmlNode* child) const
{
    if (child == visualSceneLibrary || child->ValueStr() == "scene")
        return visualScene->FirstChild() != nullptr;
    const bool library = child->ValueStr().rfind("library_", 0) == 0;
    return !library || child->FirstChild() != nullptr;
}
