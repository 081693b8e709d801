#include "app/pages/ImageFileProperty.h"

#include "app/pages/EditValues.h"
#include "world/properties/Validators.h"

#include <wx/log.h>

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
    // The heightmap's own check of the header: the size a heightmap may have.
    unsigned width = 0, height = 0;
    std::string reason; // the page's validator tells it
    if (path.empty() || !file.FileExists()
        || readHeightmapSize(narrowText(path), width, height, reason) != ImageSizeCheck::Read)
        return;
    // A file its header calls an image may still not decode: it then shows
    // no thumbnail, and the page's validator says why.
    wxLogNull quiet;
    wxImage image;
    if (image.LoadFile(path))
        SetImage(image);
}
