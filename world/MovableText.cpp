/*
 * Builds camera-facing text labels as unindexed triangle lists: each drawn caption byte becomes a
 * six-vertex quad in a position and texture buffer, with a second buffer holding one packed colour
 * per vertex. Setters only raise needUpdate or updateColours. While the label is visible, refresh
 * is reached from _updateRenderQueue or getRenderOperation; it rebuilds geometry through
 * _setupGeometry, using writeGlyphs, writeQuad and VertexBounds, and rewrites colours through
 * _updateColours. Each label owns a clone of its font's material, registered under its name plus
 * "Material". getWorldTransforms turns the local quads towards the notified camera and halves them
 * at the parent node's position.
 */
#include "world/MovableText.h"

#include <OgreCamera.h>
#include <OgreException.h>
#include <OgreFont.h>
#include <OgreFontManager.h>
#include <OgreHardwareBufferManager.h>
#include <OgreMaterialManager.h>
#include <OgreNode.h>
#include <OgreRenderQueue.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace Ogre
{
namespace
{

const String movableType = "MovableText";
constexpr ushort renderPriority = 100;
constexpr Real glyphDepth = -1.0f;

/// Position x, y, z and texture coordinates u, v of one vertex in buffer 0.
constexpr size_t floatsPerVertex = 5;
// Two triangles of three vertices each, with no index buffer; a caption of n bytes gets room for
// 6n vertices.
constexpr size_t verticesPerGlyph = 6;

struct Glyph
{
    Real aspectRatio;
    Font::UVRect texCoords;
};

/// The glyph of one caption byte. The byte is read as a signed 8-bit code
/// point, so bytes from 128 on never have one; a byte the font lacks gets
/// aspect ratio 1 and an empty texture rectangle. Never throws.
Glyph glyphOf(const Font& font, char byte)
{
    // The cast makes bytes 0x80 to 0xFF negative (for example, 0xE9 becomes -23), so they take the
    // fallback below.
    const int code = static_cast<signed char>(byte);
    if (code < 0)
        return {1.0f, Font::UVRect(0, 0, 0, 0)};
    return {font.getGlyphAspectRatio(Font::CodePoint(code)), font.getGlyphTexCoords(Font::CodePoint(code))};
}

/// The extent and the farthest distance from the origin of the vertices written.
class VertexBounds
{
public:
    void add(const Vector3& position)
    {
        smallest.makeFloor(position);
        largest.makeCeil(position);
        largestSquaredDistance = std::max(largestSquaredDistance, position.squaredLength());
    }

    /// Zero when nothing (or nothing comparable) was written.
    AxisAlignedBox box() const
    {
        // Fails while smallest is still +infinity and largest -infinity, meaning nothing was
        // added, and also for NaN coordinates, since every comparison with NaN is false.
        if (smallest.x <= largest.x && smallest.y <= largest.y && smallest.z <= largest.z)
            return AxisAlignedBox(smallest, largest);
        return AxisAlignedBox(Vector3::ZERO, Vector3::ZERO);
    }

    Real radius() const { return std::sqrt(largestSquaredDistance); }

private:
    // Starting at +infinity and -infinity lets the first add set both corners to that position.
    Vector3 smallest = Vector3(std::numeric_limits<Real>::infinity());
    Vector3 largest = Vector3(-std::numeric_limits<Real>::infinity());
    Real largestSquaredDistance = 0;
};

/// Writes the two triangles of one glyph quad with its top left corner at
/// (left, top), every x moved by -shift, and returns the next free float.
float* writeQuad(float* out, Real left, Real top, Real width, Real height, Real shift,
                 const Font::UVRect& uv, VertexBounds& bounds)
{
    // Local y grows upwards. Example: left -1, top 1, aspect 0.5 and characterHeight 1 give width
    // 1, height 2, right 0 and bottom -1.
    const Real right = left + width;
    const Real bottom = top - height;
    // Triangles (top left, bottom left, top right) and (top right, bottom left, bottom right),
    // both counterclockwise seen from +z; each row is x, y, u, v.
    const Real corners[verticesPerGlyph][4] = {
        {left, top, uv.left, uv.top},    {left, bottom, uv.left, uv.bottom},  {right, top, uv.right, uv.top},
        {right, top, uv.right, uv.top},  {left, bottom, uv.left, uv.bottom},  {right, bottom, uv.right, uv.bottom}};
    for (const Real* corner : corners) {
        // The shift moves x only, and the bounds see the shifted position, so the box and radius
        // match what is drawn.
        const Vector3 position(corner[0] - shift, corner[1], glyphDepth);
        *out++ = position.x;
        *out++ = position.y;
        *out++ = position.z;
        *out++ = corner[2];
        *out++ = corner[3];
        bounds.add(position);
    }
    return out;
}

/// Vertex data for `vertexCount` vertices: positions and texture coordinates
/// in buffer 0, packed colours in buffer 1, both dynamic and write-only.
std::unique_ptr<VertexData> createVertexData(size_t vertexCount)
{
    // Both buffers are sized for vertexCount vertices; _setupGeometry later lowers vertexCount to
    // the vertices actually written, without shrinking the buffers.
    auto data = std::make_unique<VertexData>();
    data->vertexStart = 0;
    data->vertexCount = vertexCount;
    VertexDeclaration* declaration = data->vertexDeclaration;
    declaration->addElement(0, 0, VET_FLOAT3, VES_POSITION);
    // Texture coordinates start at byte 12, right after the three position floats, giving a stride
    // of 20 bytes in buffer 0 and 4 bytes in buffer 1.
    declaration->addElement(0, 12, VET_FLOAT2, VES_TEXTURE_COORDINATES, 0);
    // Four normalised bytes in memory order R, G, B, A: ColourValue::getAsBYTE.
    declaration->addElement(1, 0, VET_UBYTE4_NORM, VES_DIFFUSE);
    HardwareBufferManager& buffers = HardwareBufferManager::getSingleton();
    for (unsigned short source = 0; source < 2; ++source)
        data->vertexBufferBinding->setBinding(
            source, buffers.createVertexBuffer(declaration->getVertexSize(source), vertexCount,
                                               HardwareBuffer::HBU_DYNAMIC_WRITE_ONLY, false));
    return data;
}

/// What shapes the glyph quads of a caption.
struct Layout
{
    const String& caption;
    const Font& font;
    Real characterHeight;
    Real spaceWidth;
    bool centred;
    bool above;
};

/// The width of the line starting at `lineStart`, up to the next "\n".
Real lineWidth(const Layout& layout, size_t lineStart)
{
    const String& text = layout.caption;
    Real width = 0;
    // A newline ends the sum, and each space adds spaceWidth instead of a glyph width. Example:
    // for "ab\ncd" from 0, with aspect 0.5 and characterHeight 1, the sum is 2.
    for (size_t i = lineStart; i < text.size() && text[i] != '\n'; ++i)
        width += text[i] == ' ' ? layout.spaceWidth
                                : 2 * glyphOf(layout.font, text[i]).aspectRatio * layout.characterHeight;
    return width;
}

/// Writes the quads of every drawn byte into `out` (room for six vertices
/// per byte) and returns the number of vertices written.
size_t writeGlyphs(const Layout& layout, float* out, VertexBounds& bounds)
{
    const String& text = layout.caption;
    const Real height = 2 * layout.characterHeight;
    Real left = -1.0f;
    Real top = 1.0f;
    if (layout.above)
        top = layout.characterHeight + 1.0f + height * Real(std::count(text.begin(), text.end(), '\n'));
    Real shift = 0;
    size_t written = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // The shift is recomputed at the start of every line, so each line is centred on its own
        // width; without centring it stays 0.
        if (layout.centred && (i == 0 || text[i - 1] == '\n'))
            shift = lineWidth(layout, i) / 2;
        // Newlines and spaces write no vertices, so written can fall short of the room of six
        // vertices per byte.
        if (text[i] == '\n') {
            top -= height;
            left = -1.0f;
        } else if (text[i] == ' ') {
            left += layout.spaceWidth;
        } else {
            const Glyph glyph = glyphOf(layout.font, text[i]);
            const Real width = 2 * glyph.aspectRatio * layout.characterHeight;
            out = writeQuad(out, left, top, width, height, shift, glyph.texCoords, bounds);
            left += width;
            written += verticesPerGlyph;
        }
    }
    return written;
}

/// Removes the material of that name when the material manager holds one.
void removeRegisteredMaterial(const String& materialName)
{
    MaterialManager& materials = MaterialManager::getSingleton();
    // getByName yields an empty pointer when nothing of that name is registered, and then the
    // remove is skipped.
    if (MaterialPtr registered = materials.getByName(materialName))
        materials.remove(registered);
}

} // namespace

MovableText::MovableText(const String& name, const String& text, const String& fontNameToUse,
                         Real height, const ColourValue& textColour)
    : MovableObject(name), caption(text), colour(textColour), characterHeight(height)
{
    if (name.empty())
        OGRE_EXCEPT(Exception::ERR_INVALIDPARAMS, "Trying to create MovableText without name",
                    "MovableText::MovableText");
    if (caption.empty())
        OGRE_EXCEPT(Exception::ERR_INVALIDPARAMS, "Trying to create MovableText without caption",
                    "MovableText::MovableText");
    // Six vertices per glyph in plain triangle-list order, matching writeQuad, so no index data is
    // needed.
    renderOperation.operationType = RenderOperation::OT_TRIANGLE_LIST;
    renderOperation.useIndexes = false;
    setFontName(fontNameToUse);
    _setupGeometry();
}

MovableText::~MovableText()
{
    OGRE_DELETE renderOperation.vertexData;
}

void MovableText::setFontName(const String& newFontName)
{
    const String materialName = getName() + "Material";
    // Runs before the early return, so even a call with the same font leaves the material
    // unregistered; it also frees the name for the clone below.
    removeRegisteredMaterial(materialName);
    if (newFontName == fontName && material && font)
        return;

    FontPtr newFont = FontManager::getSingleton().getByName(newFontName);
    if (!newFont)
        OGRE_EXCEPT(Exception::ERR_ITEM_NOT_FOUND, "Could not find font " + newFontName,
                    "MovableText::setFontName");
    fontName = newFontName;
    font = newFont.get();
    font->load();

    if (material) {
        // Removed above already when it was registered under this label's name.
        if (MaterialManager::getSingleton().getByName(material->getName(), material->getGroup()) == material)
            MaterialManager::getSingleton().remove(material);
        material.reset();
    }
    material = font->getMaterial()->clone(materialName);
    if (!material->isLoaded())
        material->load();
    // The depth settings follow onTop, so a change of font keeps the choice made by showOnTop.
    material->setDepthCheckEnabled(!onTop);
    material->setDepthBias(1.0f, 1.0f);
    material->setDepthWriteEnabled(onTop);
    material->setLightingEnabled(false);
    needUpdate = true;
}

void MovableText::setCaption(const String& text)
{
    if (text == caption)
        return;
    caption = text;
    needUpdate = true;
}

void MovableText::setCharacterHeight(Real height)
{
    if (height == characterHeight)
        return;
    characterHeight = height;
    needUpdate = true;
}

void MovableText::setSpaceWidth(Real width)
{
    if (width == spaceWidth)
        return;
    spaceWidth = width;
    needUpdate = true;
}

void MovableText::setAdditionalHeight(Real height)
{
    if (height == additionalHeight)
        return;
    additionalHeight = height;
    needUpdate = true;
}

void MovableText::setTextAlignment(HorizontalAlignment horizontal, VerticalAlignment vertical)
{
    if (horizontal != horizontalAlignment) {
        horizontalAlignment = horizontal;
        needUpdate = true;
    }
    if (vertical != verticalAlignment) {
        verticalAlignment = vertical;
        needUpdate = true;
    }
}

void MovableText::setColour(const ColourValue& newColour)
{
    if (newColour == colour)
        return;
    colour = newColour;
    updateColours = true;
}

void MovableText::showOnTop(bool show)
{
    // Without a material there is nothing to set, and onTop keeps its old value; setFontName
    // applies onTop when it makes the clone.
    if (show == onTop || !material)
        return;
    onTop = show;
    material->setDepthBias(1.0f, 1.0f);
    material->setDepthCheckEnabled(!onTop);
    material->setDepthWriteEnabled(onTop);
}

bool MovableText::hasGeometry() const
{
    // A caption of only spaces and newlines builds vertex data with 0 vertices, which counts as no
    // geometry.
    return renderOperation.vertexData && renderOperation.vertexData->vertexCount > 0;
}

void MovableText::_setupGeometry()
{
    if (renderOperation.vertexData) {
        OGRE_DELETE renderOperation.vertexData;
        renderOperation.vertexData = nullptr;
        // The replacement colour buffer holds no colours yet, so they must be written again after
        // the build.
        updateColours = true;
    }
    // Derived once: later changes of the character height keep it.
    if (spaceWidth == 0)
        spaceWidth = 2 * glyphOf(*font, 'A').aspectRatio * characterHeight;

    VertexBounds bounds;
    if (!caption.empty()) {
        // Room for every byte: the 6-byte caption "Hi A\nB" gets 36 vertices, though only H, i, A
        // and B (24 vertices) are written.
        std::unique_ptr<VertexData> vertexData = createVertexData(verticesPerGlyph * caption.size());
        const Layout layout{caption, *font, characterHeight, spaceWidth, horizontalAlignment == Centre,
                            verticalAlignment == Above};
        HardwareBufferLockGuard lock(vertexData->vertexBufferBinding->getBuffer(0), HardwareBuffer::HBL_DISCARD);
        vertexData->vertexCount = writeGlyphs(layout, static_cast<float*>(lock.pData), bounds);
        lock.unlock();
        renderOperation.vertexData = vertexData.release();
    }
    // With an empty caption the bounds stay empty, giving a zero box, radius 0 and no vertex data.
    boundingBox = bounds.box();
    radius = bounds.radius();
    if (updateColours)
        _updateColours();
    needUpdate = false;
}

void MovableText::_updateColours()
{
    if (renderOperation.vertexData) {
        const RGBA packed = colour.getAsBYTE();
        const VertexData& data = *renderOperation.vertexData;
        HardwareBufferLockGuard lock(data.vertexBufferBinding->getBuffer(1), HardwareBuffer::HBL_DISCARD);
        std::fill_n(static_cast<RGBA*>(lock.pData), data.vertexCount, packed);
    }
    // Cleared even without vertex data, because the next build sets the flag again when it makes a
    // buffer.
    updateColours = false;
}

void MovableText::refresh()
{
    // Geometry comes first because a rebuild makes and colours a new buffer; the second check then
    // only catches a change of colour alone.
    if (needUpdate)
        _setupGeometry();
    if (updateColours)
        _updateColours();
}

const String& MovableText::getMovableType() const
{
    return movableType;
}

void MovableText::_notifyCurrentCamera(Camera* cam)
{
    camera = cam;
}

void MovableText::_updateRenderQueue(RenderQueue* queue)
{
    // An invisible label is neither refreshed nor queued, so marked changes wait until it is
    // shown.
    if (!isVisible())
        return;
    refresh();
    if (hasGeometry())
        queue->addRenderable(this, getRenderQueueGroup(), renderPriority);
}

void MovableText::visitRenderables(Renderable::Visitor* visitor, bool)
{
    visitor->visit(this, 0, false);
}

void MovableText::getWorldTransforms(Matrix4* xform) const
{
    if (!isVisible() || !camera || !mParentNode)
        return;
    Matrix3 rotation;
    // Taking only the camera's rotation turns the quads to face it; the parent node's own
    // orientation is ignored.
    camera->getDerivedOrientation().ToRotationMatrix(rotation);
    // Halving undoes the doubled quad size. Example: characterHeight 0.5 at node scale 1 gives
    // local quads 1 unit high and 0.5 units high in the world.
    const Vector3 scale = mParentNode->_getDerivedScale() / 2;
    Matrix3 scaling = Matrix3::ZERO;
    scaling[0][0] = scale.x;
    scaling[1][1] = scale.y;
    scaling[2][2] = scale.z;
    *xform = Matrix4(rotation * scaling);
    // The lift is added in world space after scaling, so node scale does not change it.
    xform->setTrans(mParentNode->_getDerivedPosition() + Vector3::UNIT_Y * additionalHeight);
}

Real MovableText::getSquaredViewDepth(const Camera*) const
{
    return 0;
}

const Quaternion& MovableText::getWorldOrientation() const
{
    return camera ? camera->getDerivedOrientation() : Quaternion::IDENTITY;
}

const Vector3& MovableText::getWorldPosition() const
{
    return mParentNode ? mParentNode->_getDerivedPosition() : Vector3::ZERO;
}

void MovableText::getRenderOperation(RenderOperation& op)
{
    if (!isVisible())
        return;
    refresh();
    // Copies the descriptor only; vertexData stays owned by the label and is replaced by the next
    // rebuild.
    op = renderOperation;
}

} // namespace Ogre
