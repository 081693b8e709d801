#pragma once

/// What the header of an image file tells, read before any pixel.
struct ImageHeader
{
    unsigned width = 0;
    unsigned height = 0;
    /// Whether the file stores 16 bits per sample (PNG, PSD, PGM and PPM
    /// can). Decoded, the image holds 8: the high byte of each sample.
    bool sixteenBits = false;
};
