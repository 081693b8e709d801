#pragma once

#include <OgreAxisAlignedBox.h>
#include <OgreColourValue.h>
#include <OgreMaterial.h>
#include <OgreMovableObject.h>
#include <OgreRenderOperation.h>
#include <OgreRenderable.h>

namespace Ogre
{
class Camera;
class Font;
class HardwareVertexBuffer;

/// A text label in the 3D scene, always turned to face the camera last
/// notified and drawn with the glyphs of an engine font. It is its own
/// renderable; attach it to a scene node, and create and delete it with
/// OGRE_NEW / OGRE_DELETE (no scene manager owns it).
///
/// The caption is read one byte per character; "\n" starts a new line. Bytes
/// without a glyph in the font (every byte from 128 on included) take the
/// room of a glyph of aspect ratio 1 and draw nothing visible.
///
/// Each drawn character is a quad of 2 x aspect x characterHeight by
/// 2 x characterHeight local units; the world transform halves it, so a glyph
/// is characterHeight high at node scale 1. Setters only mark the label; the
/// geometry is rebuilt the next time the visible label is queued or asked for
/// its render operation.
class MovableText : public MovableObject, public Renderable
{
public:
    enum HorizontalAlignment { Left = 0, Centre = 1 };
    enum VerticalAlignment { Below = 0, Above = 1 };

    /// Stores the values, takes the font (see setFontName) and builds the
    /// geometry once. Raises ERR_INVALIDPARAMS for an empty name (tested
    /// first) or an empty caption, and ERR_ITEM_NOT_FOUND when the font
    /// manager has no font of that name; then no label exists.
    MovableText(const String& name, const String& caption, const String& fontName, Real characterHeight,
                const ColourValue& colour = ColourValue::White);
    /// Deletes the vertex data and drops the material reference; the cloned
    /// material stays registered under the label's name + "Material".
    ~MovableText() override;

    MovableText(const MovableText&) = delete;
    MovableText& operator=(const MovableText&) = delete;

    /// Removes any material registered under the label's name + "Material",
    /// takes the named font (loading it) and gives the label its own clone of
    /// the font's material under that name, unlit, with depth bias (1, 1).
    /// Asking again for the font the label already has keeps its material
    /// (unregistered by then, as above).
    /// Raises ERR_ITEM_NOT_FOUND ("Could not find font <name>") when the
    /// font manager has no such font; the label then keeps its font and its
    /// material, which is no longer registered under its name.
    void setFontName(const String& fontName);

    /// An empty caption is accepted: the label then draws nothing.
    void setCaption(const String& text);
    const String& getCaption() const { return caption; }

    /// Half the local height of a glyph quad. Only a different value (NaN
    /// always counts as one) marks the geometry for a rebuild; so do the
    /// other setters below.
    void setCharacterHeight(Real height);
    /// The advance of a space in local units. 0 lets the next build derive
    /// it once from the glyph 'A' and the character height of that build.
    void setSpaceWidth(Real width);
    /// The lift of the label above its node along world Y, in world units.
    void setAdditionalHeight(Real height);
    void setTextAlignment(HorizontalAlignment horizontal, VerticalAlignment vertical);
    /// A new colour rewrites only the colour buffer, never the geometry.
    void setColour(const ColourValue& newColour);
    /// Draws the label over the scene (no depth check, depth written) or
    /// within it. Does nothing while the label has no material.
    void showOnTop(bool show);

    // MovableObject
    /// "MovableText" for every label.
    const String& getMovableType() const override;
    /// Stores the camera the label faces; nothing else.
    void _notifyCurrentCamera(Camera* cam) override;
    const AxisAlignedBox& getBoundingBox() const override { return boundingBox; }
    Real getBoundingRadius() const override { return radius; }
    /// When visible: refreshes geometry and colours as marked, then queues the
    /// label in its render queue group with priority 100 (unless it has
    /// nothing to draw).
    void _updateRenderQueue(RenderQueue* queue) override;
    void visitRenderables(Renderable::Visitor* visitor, bool debugRenderables = false) override;

    // Renderable
    /// When visible and a camera was notified: the camera's orientation,
    /// half the parent node's scale, and the parent node's position lifted by
    /// the additional height. Otherwise the matrix is left untouched.
    void getWorldTransforms(Matrix4* xform) const override;
    /// Always 0.
    Real getSquaredViewDepth(const Camera* cam) const override;
    /// The notified camera's derived orientation; identity before any.
    const Quaternion& getWorldOrientation() const;
    /// The parent node's derived position (without the additional height);
    /// zero while detached.
    const Vector3& getWorldPosition() const;
    /// When visible: refreshes as _updateRenderQueue does, then copies the
    /// render operation out. When not visible `op` is left as it was.
    void getRenderOperation(RenderOperation& op) override;
    const MaterialPtr& getMaterial() const override { return material; }
    /// Always empty: the label is unlit.
    const LightList& getLights() const override { return lights; }

private:
    void refresh();
    void _setupGeometry();
    void _updateColours();
    bool hasGeometry() const;

    String caption;
    String fontName;
    HorizontalAlignment horizontalAlignment = Left;
    VerticalAlignment verticalAlignment = Below;
    ColourValue colour;
    RenderOperation renderOperation;
    AxisAlignedBox boundingBox;
    LightList lights;
    Real characterHeight;
    Real spaceWidth = 0;
    bool needUpdate = true;
    bool updateColours = true;
    bool onTop = false;
    Real radius = 0;
    Real additionalHeight = 0;
    Camera* camera = nullptr;
    Font* font = nullptr;
    MaterialPtr material;
};

} // namespace Ogre
