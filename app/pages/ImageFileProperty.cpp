#include "app/pages/ImageFileProperty.h"

#include "world/properties/ImageSize.h"
#include "world/properties/Validators.h"

#include <OgreDataStream.h>
#include <wx/log.h>

#include <fstream>

namespace
{

/// Whether the header of the image file gives a size a heightmap may have.
bool hasThumbnailSize(const wxString& path)
{
    auto* file = new std::ifstream(path.fn_str(), std::ios::binary);
    if (!*file)
    {
        delete file;
        return false;
    }
    Ogre::FileStreamDataStream stream(file);
    unsigned width = 0, height = 0;
    return readImageSize(stream, width, height) && width <= MAX_HEIGHTMAP_SIDE && height <= MAX_HEIGHTMAP_SIDE;
}

}

ImageFileProperty::ImageFileProperty(const wxString& label, const wxString& value)
    : wxImageFileProperty(label, label)
{
    SetValue(value);
}

// The file property's own handling of the value, then the thumbnail; the
// toolkit's image-file handling, which decodes whatever the file holds, is
// left out.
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
    if (path.empty() || !file.FileExists() || !hasThumbnailSize(path))
        return;
    // A file its header calls an image may still not decode: it then shows
    // no thumbnail, and the page's validator says why.
    wxLogNull quiet;
    wxImage image;
    if (image.LoadFile(path))
        SetImage(image);
}
