#pragma once

#include <wx/propgrid/advprops.h>

/// The grid property of the inspector's image files, with the toolkit's
/// thumbnail of the image. The toolkit decodes the whole file for its
/// thumbnail as soon as a value is set, before the page can check it, and
/// with decoders of its own: here the image is decoded as the terrain
/// decodes it (decodeWorldImage), which reads its size from the file's
/// header first. An image larger than a heightmap may be
/// (MAX_HEIGHTMAP_SIDE on a side), one whose size cannot be read or that
/// does not decode shows no thumbnail. The page's validator then refuses it
/// with its own sentence.
class ImageFileProperty : public wxImageFileProperty
{
public:
    ImageFileProperty(const wxString& label, const wxString& value);

    void OnSetValue() override;

    bool hasThumbnail() const { return m_image.IsOk(); }

private:
    /// Decodes the thumbnail of the file the value names, if its header
    /// allows.
    void loadThumbnail();
};
