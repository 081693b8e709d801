#include "app/pages/ImageFileProperty.h"

#include "app/pages/EditValues.h"
#include "world/properties/Validators.h"

#include <OgrePixelFormat.h>

#include <cstdint>

namespace
{
/// The toolkit's image of an image that is not compressed: its colours,
/// and its alpha when it has one.
wxImage toolkitImage(const Ogre::Image& image)
{
    const Ogre::PixelBox pixels = image.getPixelBox();
    const uint32_t width = image.getWidth();
    const uint32_t height = image.getHeight();
    wxImage converted(int(width), int(height), false);
    Ogre::PixelUtil::bulkPixelConversion(
        pixels, Ogre::PixelBox(width, height, 1, Ogre::PF_BYTE_RGB, converted.GetData()));
    if (Ogre::PixelUtil::hasAlpha(image.getFormat()))
    {
        converted.SetAlpha();
        Ogre::PixelUtil::bulkPixelConversion(
            pixels, Ogre::PixelBox(width, height, 1, Ogre::PF_A8, converted.GetAlpha()));
    }
    return converted;
}
} // namespace

ImageFileProperty::ImageFileProperty(const wxString& label, const wxString& value)
    : wxImageFileProperty(label, label)
{
    SetValue(value);
}

// The file property's own handling of the value, then the thumbnail; the
// toolkit's image-file handling, which decodes whatever the file holds with
// decoders of its own, is left out.
void ImageFileProperty::OnSetValue()
{
    wxFileProperty::OnSetValue();
    loadThumbnail();
}

void ImageFileProperty::loadThumbnail()
{
    SetImage(wxNullImage);
    const wxFileName file = GetFileName();
    const wxString path = file.GetFullPath();
    if (path.empty() || !file.FileExists())
        return;
    // Decoded as the terrain decodes it, its size read from the header
    // first: a file too large or that does not decode shows no thumbnail,
    // and the page's validator says why. Nor does a compressed texture,
    // which the engine does not convert.
    std::string reason; // the page's validator tells it
    Ogre::Image image;
    if (loadWorldImage(image, narrowText(path), MAX_HEIGHTMAP_SIDE, reason)
        && !Ogre::PixelUtil::isCompressed(image.getFormat()))
        SetImage(toolkitImage(image));
}
