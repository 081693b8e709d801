/*
 * Reads a world document from disk or from text into a WorldRecord, and refuses the whole document
 * with one message when any check fails. readFile loads the bytes through readWholeFile and hands
 * them to readText. readText clears the state of the previous read, strips a UTF-8 byte order
 * mark, bounds the XML's shape, makes its characters readable, parses the text and walks the root
 * through readRoot. readRoot reads camera, terrain, graph, roads and cells in that order, because
 * roads wait for every junction and cells look roads up. Each refusal is a DocumentError caught in
 * readFile or readText, which sets error and clears warnings.
 */
#include "document/WorldDocumentReader.h"

#include "document/DocumentValues.h"
#include "document/TerrainValueCheck.h"
#include "document/XmlCharacters.h"
#include "document/XmlShape.h"
#include "roadnet/geometry/Normalise.h"

#include <tinyxml.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Compared against the start of the text in readText and removed before any other check, so a
// marked file holding only whitespace still reads as empty.
const std::string byteOrderMark = "\xEF\xBB\xBF";

/// Closes a file descriptor when it goes.
struct Descriptor
{
    int fd;
    // A negative fd, as a failed open returns, is left alone, so the throw right after a failed
    // open closes nothing.
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Whole mebibytes, rounded down by the shift: MAX_FILE_SIZE, which is 64 << 20, gives "64 MB".
std::string megabytes(std::size_t bytes)
{
    return std::to_string(bytes >> 20) + " MB";
}

/// The whole regular file at path, read without waiting on anything else.
std::string readWholeFile(const std::string& path)
{
    // O_NONBLOCK keeps the open from waiting on a FIFO with no writer, so the fstat check below
    // can refuse it unread; O_CLOEXEC keeps the descriptor out of child processes.
    const Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0)
        throw DocumentError("The file " + path + " cannot be opened: " + std::strerror(errno) + ".");
    struct stat status;
    if (::fstat(file.fd, &status) != 0 || !S_ISREG(status.st_mode))
        throw DocumentError("The file " + path + " is not a regular file.");
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (std::uintmax_t(status.st_size) > WorldDocumentReader::MAX_FILE_SIZE)
        throw DocumentError("The file " + path + " is larger than " + megabytes(WorldDocumentReader::MAX_FILE_SIZE)
                            + ", far larger than any world document.");
    // Sized from fstat; a file that grows after the stat is read only up to this size.
    std::string text(std::size_t(status.st_size), '\0');
    std::size_t done = 0;
    while (done < text.size())
    {
        const ssize_t read = ::read(file.fd, &text[done], text.size() - done);
        // A read interrupted by a signal is retried rather than reported.
        if (read < 0 && errno == EINTR)
            continue;
        // Zero bytes before the buffer is full means the file got shorter after the stat.
        if (read <= 0)
            throw DocumentError("The file " + path + " cannot be read: "
                                + (read < 0 ? std::strerror(errno) : "it became shorter") + ".");
        done += std::size_t(read);
    }
    return text;
}

/// The reals x, y and z of element, each 0 when unreadable, within the
/// coordinate limit.
Ogre::Vector3 readPosition(const TiXmlElement& element)
{
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    const char* names[] = {"x", "y", "z"};
    for (int i = 0; i < 3; ++i)
    {
        double value = 0.0;
        readRealAttribute(element, names[i], value);
        // Each axis is checked on its own: x = 2e6 is refused even when y and z are 0.
        if (std::fabs(value) > WorldDocumentReader::MAX_COORDINATE)
            throw DocumentError("The camera position in " + describe(element) + " lies further than "
                                + std::to_string(int(WorldDocumentReader::MAX_COORDINATE))
                                + " from the origin.");
        position[i] = Ogre::Real(value);
    }
    return position;
}

/// The orientation w, x, y, z of element (w 1, the others 0 when
/// unreadable) brought to unit length; the identity when it is zero.
Ogre::Quaternion readOrientation(const TiXmlElement& element)
{
    double w = 1.0, x = 0.0, y = 0.0, z = 0.0;
    readRealAttribute(element, "w", w);
    readRealAttribute(element, "x", x);
    readRealAttribute(element, "y", y);
    readRealAttribute(element, "z", z);
    // Scaled first so that the length of large values stays finite.
    const double largest = std::max({std::fabs(w), std::fabs(x), std::fabs(y), std::fabs(z)});
    if (largest == 0.0)
        return Ogre::Quaternion::IDENTITY;
    // The Vector4 slots x, y, z, w carry w, x, y, z, and the constructor below takes w first,
    // which puts them back in quaternion order; e.g. w = x = 1e30 becomes 1 and 1, then about
    // 0.7071 each after normalising.
    Ogre::Vector4 q(Ogre::Real(w / largest), Ogre::Real(x / largest), Ogre::Real(y / largest),
                    Ogre::Real(z / largest));
    normalise(q);
    return Ogre::Quaternion(q.x, q.y, q.z, q.w);
}
} // namespace

// Both defaults are stored as copies, so later changes to the caller's params do not reach this
// reader.
WorldDocumentReader::WorldDocumentReader(const RoadGenParams& roadDefaults, const CellGenParams& cellDefaults)
    : roadDefaults(roadDefaults), cellDefaults(cellDefaults)
{
}

bool WorldDocumentReader::readFile(const std::string& path, WorldRecord& world)
{
    std::string text;
    try
    {
        text = readWholeFile(path);
    }
    catch (const DocumentError& e)
    {
        // A failed load leaves world untouched, and the previous read's warnings go too, so
        // getError and getWarnings describe this attempt only.
        warnings.clear();
        error = e.what();
        return false;
    }
    return readText(text, path, world);
}

bool WorldDocumentReader::readText(const std::string& text, const std::string& documentPath, WorldRecord& world)
{
    // All per-read state is dropped first so one reader can read many documents; readGraph,
    // readRoads and readCells fill junctionIds, pendingRoads, roadsByEnds and cellCycles afresh.
    error.clear();
    warnings.clear();
    junctionIds.clear();
    pendingRoads.clear();
    roadsByEnds.clear();
    cellCycles.clear();
    try
    {
        // Repeated here because text may come straight from a caller rather than through
        // readWholeFile.
        if (text.size() > MAX_FILE_SIZE)
            throw DocumentError("The file is larger than " + megabytes(MAX_FILE_SIZE)
                                + ", far larger than any world document.");
        const bool marked = text.compare(0, byteOrderMark.size(), byteOrderMark) == 0;
        const std::string body = marked ? text.substr(byteOrderMark.size()) : text;
        // A file of blank lines is refused with this message rather than a parser error.
        if (body.find_first_not_of(" \t\r\n") == std::string::npos)
            throw DocumentError("The file is empty.");
        // The shape check runs on the raw bytes before parsing, so the depth, node and attribute
        // limits bound the work the parser does.
        const std::string shape =
            checkXmlShape(body, {MAX_DEPTH, MAX_NODES, MAX_ATTRIBUTES, MAX_ELEMENT_ATTRIBUTES});
        if (!shape.empty())
            throw DocumentError(shape);
        std::vector<std::string> characterWarnings;
        // Collected aside and installed only once the document parses, so a refused document
        // reports no character warnings.
        const std::string readable = readableDocumentText(body, characterWarnings);
        // The legacy encoding reads byte by byte, as the shape check did.
        TiXmlDocument document;
        document.Parse(readable.c_str(), nullptr, TIXML_ENCODING_LEGACY);
        if (document.Error())
            throw DocumentError("The file is not a world document: " + std::string(document.ErrorDesc())
                                + " (line " + std::to_string(document.ErrorRow()) + ").");
        const TiXmlElement* root = document.RootElement();
        if (!root || root->ValueStr() != "WorldDocument")
            throw DocumentError("The file is not a world document: its root element is '"
                                + (root ? root->ValueStr() : std::string()) + "', not 'WorldDocument'.");
        // Read into a fresh record and moved into world only at the end, so a DocumentError thrown
        // partway leaves the caller's world as it was.
        WorldRecord read;
        warnings = characterWarnings;
        readRoot(*root, documentPath, read);
        world = std::move(read);
        return true;
    }
    catch (const DocumentError& e)
    {
        error = e.what();
        warnings.clear();
        return false;
    }
}

void WorldDocumentReader::readRoot(const TiXmlElement& root, const std::string& documentPath, WorldRecord& world)
{
    // Only the first camera element is considered; one with another id leaves all camera parts
    // empty.
    const TiXmlElement* camera = root.FirstChildElement("camera");
    if (camera && textAttribute(*camera, "id") == "edit_cam")
        readCamera(*camera, world.camera);
    if (const TiXmlElement* terrain = root.FirstChildElement("terrain"))
        readTerrain(*terrain, documentPath, world.terrain);
    if (const TiXmlElement* graph = root.FirstChildElement("graph"))
        readGraph(*graph, world);
    // Runs even without a graph element: edges are resolved only after every junction exists, and
    // cells depend on the roads registered here.
    readRoads(world);
    if (const TiXmlElement* cells = root.FirstChildElement("cells"))
        readCells(*cells, world);
}

void WorldDocumentReader::readCamera(const TiXmlElement& camera, WorldRecord::Camera& record) const
{
    // Each element applies at once: a later one of the same name wins.
    for (const TiXmlElement* child = firstListed(camera); child; child = child->NextSiblingElement())
    {
        const std::string& name = child->ValueStr();
        // Children with other names are skipped without a warning.
        if (name == "position")
            record.position = readPosition(*child);
        else if (name == "camOrientation")
            record.orientation = readOrientation(*child);
        else if (name == "nodePosition")
            record.nodePosition = readPosition(*child);
    }
}

void WorldDocumentReader::readTerrain(const TiXmlElement& terrain, const std::string& documentPath,
                                      std::vector<WorldRecord::TerrainGroup>& record) const
{
    for (const TiXmlElement* group = firstListed(terrain); group; group = group->NextSiblingElement())
    {
        // A group is recorded even when none of its members carries a value.
        WorldRecord::TerrainGroup values{group->ValueStr(), {}};
        for (const TiXmlElement* member = firstListed(*group); member; member = member->NextSiblingElement())
        {
            const char* value = member->Attribute("value");
            // A member without a value attribute is skipped silently, while one whose value the
            // check refuses fails the whole document.
            if (!value)
                continue;
            // documentPath lets the check resolve "./" image names against the document's folder.
            const std::string problem = terrainValueProblem(member->ValueStr(), value, documentPath);
            if (!problem.empty())
                throw DocumentError(problem);
            values.values.push_back({member->ValueStr(), value});
        }
        record.push_back(std::move(values));
    }
}
