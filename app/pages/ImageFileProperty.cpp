#include "app/pages/ImageFileProperty.h"

#include "app/pages/EditValues.h"
#include "world/properties/Validators.h"

#include <OgrePixelFormat.h>

#include <cstdint>
#include <cstdlib>
#include <new>

namespace
{
/// A block of memory the toolkit's image takes over: it frees it with free().
unsigned char* toolkitBlock(size_t size)
{
    auto* block = static_cast<unsigned char*>(std::malloc(size));
    if (block == nullptr)
        throw std::bad_alloc();
    return block;
}

/// The toolkit's image of an image that is not compressed: its colours,
/// and its alpha when it has one.
wxImage toolkitImage(const Ogre::Image& image)
{
    const Ogre::PixelBox pixels = image.getPixelBox();
    const uint32_t width = image.getWidth();
    const uint32_t height = image.getHeight();
    unsigned char* colours = toolkitBlock(size_t(width) * height * 3);
    Ogre::PixelUtil::bulkPixelConversion(pixels, Ogre::PixelBox(width, height, 1, Ogre::PF_BYTE_RGB, colours));
    wxImage converted(int(width), int(height), colours);
    if (Ogre::PixelUtil::hasAlpha(image.getFormat()))
    {
        unsigned char* alpha = toolkitBlock(size_t(width) * height);
        Ogre::PixelUtil::bulkPixelConversion(pixels, Ogre::PixelBox(width, height, 1, Ogre::PF_A8, alpha));
        converted.SetAlpha(alpha);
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
    // The heightmap's own check of the header: the size a heightmap may have.
    unsigned width = 0, height = 0;
    std::string reason; // the page's validator tells it
    if (path.empty() || !file.FileExists()
        || readHeightmapSize(narrowText(path), width, height, reason) != ImageSizeCheck::Read)
        return;
    // Decoded as the terrain decodes it: a file that does not decode shows
    // no thumbnail, and the page's validator says why. Nor does a
    // compressed texture, which the engine does not convert.
    Ogre::Image image;
    if (loadWorldImage(image, narrowText(path), MAX_HEIGHTMAP_SIDE, reason)
        && !Ogre::PixelUtil::isCompressed(image.getFormat()))
        SetImage(toolkitImage(image));
}
