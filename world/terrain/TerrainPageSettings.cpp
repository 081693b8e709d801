/*
 * Turns the terrain configuration text into TerrainPageSettings. readOptions maps names to values,
 * parse takes each option through required or optional and checks it with readReal, readUnsigned
 * or readExtent, and any rejection goes through fail, so the first bad option stops the parse.
 * Names left over are only logged.
 */
#include "world/terrain/TerrainPageSettings.h"

#include "world/properties/Validators.h"

#include <OgreException.h>
#include <OgreLogManager.h>
#include <OgreStringConverter.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

namespace {

const char* const source = "TerrainSceneManager::setWorldGeometry";

[[noreturn]] void fail(const Ogre::String& what)
{
    OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, "Terrain configuration: " + what, source);
}

using Options = std::map<Ogre::String, Ogre::String>;

Options readOptions(const Ogre::String& text)
{
    Options options;
    // Only text before the first zero character counts, as the header's rule says.
    const Ogre::String content = text.substr(0, text.find('\0'));
    int lineNumber = 0;
    for (const Ogre::String& rawLine : Ogre::StringUtil::split(content, "\n", 0, false)) {
        ++lineNumber;
        Ogre::String line = rawLine;
        Ogre::StringUtil::trim(line);
        if (line.empty())
            continue;
        const size_t equals = line.find('=');
        if (equals == Ogre::String::npos)
            fail("line " + std::to_string(lineNumber) + " is not a name=value line: '" + line + "'");
        // The name ends at the first '=', so "Heightmap.image=a=b.png" gives the value "a=b.png".
        Ogre::String name = line.substr(0, equals);
        Ogre::String value = line.substr(equals + 1);
        Ogre::StringUtil::trim(name);
        Ogre::StringUtil::trim(value);
        // A name given twice keeps its last value.
        options[name] = value;
    }
    return options;
}

const Ogre::String& required(const Options& options, const Ogre::String& name)
{
    const auto found = options.find(name);
    if (found == options.end())
        fail("no " + name + " given");
    return found->second;
}

Ogre::Real readReal(const Ogre::String& name, const Ogre::String& value)
{
    char* end = nullptr;
    errno = 0;
    const double number = std::strtod(value.c_str(), &end);
    // strtod must use the whole text: "12.5m" stops at 'm' and fails, while "inf" or an
    // underflowing "1e-400" parse but fail the finiteness or range check.
    if (value.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(number))
        fail(name + " '" + value + "' is not a number");
    return Ogre::Real(number);
}

unsigned readUnsigned(const Ogre::String& name, const Ogre::String& value)
{
    // Checking digits first rejects "-1", which strtoul would wrap to a huge value, and "+5";
    // leading zeros pass, so "070" reads as 70.
    const bool digitsOnly = !value.empty() && value.find_first_not_of("0123456789") == Ogre::String::npos;
    char* end = nullptr;
    errno = 0;
    const unsigned long number = digitsOnly ? std::strtoul(value.c_str(), &end, 10) : 0;
    if (!digitsOnly || errno == ERANGE || number > 65535)
        fail(name + " '" + value + "' is not a whole number from 0 to 65535");
    return unsigned(number);
}

Ogre::Real readExtent(const Options& options, const Ogre::String& name, bool zeroAllowed)
{
    const Ogre::Real extent = readReal(name, required(options, name));
    // PageWorldX and PageWorldZ pass zeroAllowed false because the height grid needs positive
    // extents; MaxHeight may be 0, giving a flat page.
    if (extent < 0 || (extent == 0 && !zeroAllowed))
        fail(name + " must be " + (zeroAllowed ? "0 or more" : "greater than 0") + ", not "
             + required(options, name));
    return extent;
}

void logUnknownOptions(const Options& options)
{
    static const std::set<Ogre::String> known = {
        "PageSource", "Heightmap.image", "TileSize", "MaxPixelError", "WorldTexture", "DetailTexture",
        "DetailTile", "PageWorldX", "PageWorldZ", "MaxHeight", "VertexProgramMorph", "LODMorphStart",
        "MaxMipMapLevel", "PageSize"};
    // Names compare case-sensitively, so "tilesize" does not count as TileSize.
    for (const auto& [name, value] : options)
        if (known.count(name) == 0)
            Ogre::LogManager::getSingleton().logMessage("Terrain configuration: ignoring unknown option '"
                                                        + name + "'");
}

Ogre::String optional(const Options& options, const Ogre::String& name)
{
    const auto found = options.find(name);
    // An absent option and an empty one both come back empty, which the settings read as no
    // texture.
    return found == options.end() ? Ogre::String() : found->second;
}

} // namespace

bool TerrainPageSettings::isPowerOfTwoPlusOne(unsigned n)
{
    // The n >= 1 test keeps n - 1 from wrapping to the largest unsigned value when n is 0.
    return n >= 1 && isPowerOfTwo(n - 1);
}

TerrainPageSettings TerrainPageSettings::parse(const Ogre::String& text)
{
    const Options options = readOptions(text);
    const Ogre::String& pageSource = required(options, "PageSource");
    if (pageSource != "Heightmap")
        fail("unknown PageSource '" + pageSource + "'; only 'Heightmap' is supported");

    TerrainPageSettings settings;
    settings.heightmapImage = required(options, "Heightmap.image");
    if (settings.heightmapImage.empty())
        fail("Heightmap.image is empty");
    // Of 2 to 129, only 2, 3, 5, 9, 17, 33, 65 and 129 pass; 32 fails because 31 is not a power of
    // two.
    settings.tileSize = readUnsigned("TileSize", required(options, "TileSize"));
    // A tile holds at most 129 x 129 vertices, so that 16-bit indices reach them all.
    if (settings.tileSize < 2 || settings.tileSize > 129 || !isPowerOfTwoPlusOne(settings.tileSize))
        fail("TileSize must be 2^n+1 from 2 to 129, not " + options.at("TileSize"));
    settings.worldTexture = optional(options, "WorldTexture");
    settings.detailTexture = optional(options, "DetailTexture");
    // Without DetailTile the default 1 stays; 0 is accepted.
    if (options.count("DetailTile") != 0)
        settings.detailTile = readUnsigned("DetailTile", options.at("DetailTile"));
    settings.pageWorldX = readExtent(options, "PageWorldX", false);
    settings.pageWorldZ = readExtent(options, "PageWorldZ", false);
    settings.maxHeight = readExtent(options, "MaxHeight", true);
    // PageSize is read only so that a malformed value still fails.
    if (options.count("PageSize") != 0)
        readUnsigned("PageSize", options.at("PageSize"));
    // Logging comes last, so only a fully parsed configuration reports unknown names.
    logUnknownOptions(options);
    return settings;
}
