/*
 * Turns decoded PID and PCX pictures into drawable images: shapeOf copies size and offsets, then
 * each builder fills pixels, mask and opacity its own way. withOpacity works on any finished
 * image, whichever builder made it.
 */
#include "engine/picture/image.h"

namespace zorbit {

namespace {

Image shapeOf(const PidImage& pid) {
    Image im;
    im.width = pid.width;
    im.height = pid.height;
    im.offsetX = pid.offsetX;
    im.offsetY = pid.offsetY;
    return im;
}

}  // namespace

Image plainImage(const PidImage& pid) {
    Image im = shapeOf(pid);
    uint32_t lookup[256];
    // Each index is resolved once here; without a palette, index 128 becomes 0x808080.
    for (uint32_t i = 0; i < 256; ++i) lookup[i] = pid.hasPalette ? pid.palette[i].word() : (i << 16 | i << 8 | i);
    im.pixels.resize(pid.pixels.size());
    for (size_t i = 0; i < pid.pixels.size(); ++i) im.pixels[i] = lookup[pid.pixels[i]];
    im.mask = pid.mask;
    return im;
}

Image silhouette(const PidImage& pid, uint32_t colour) {
    Image im = shapeOf(pid);
    size_t n = pid.pixels.size();
    im.pixels.assign(n, colour & 0x00FFFFFF);
    im.opacity.resize(n);
    im.mask.resize(n);
    for (size_t i = 0; i < n; ++i) {
        // The index becomes the opacity, and only nonzero opacities enter the mask.
        im.opacity[i] = pid.mask[i] ? pid.pixels[i] : 0;
        im.mask[i] = im.opacity[i] != 0;
    }
    return im;
}

Image brightenImage(const PidImage& pid) {
    Image im = silhouette(pid, 0);
    im.brighten = true;
    // The mask comes back from the PID, so masked index-0 pixels still draw.
    im.mask = pid.mask;
    return im;
}

Image withOpacity(Image image, int percent) {
    percent = percent < 0 ? 0 : percent > 100 ? 100 : percent;  // keeps every byte in 0..255
    if (image.opacity.empty()) {
        image.opacity.resize(image.mask.size());
        for (size_t i = 0; i < image.mask.size(); ++i) image.opacity[i] = image.mask[i] ? 255 : 0;
    }
    // Rounded down: 50 percent of 255 gives 12750 / 100 = 127.
    for (uint8_t& b : image.opacity) b = static_cast<uint8_t>(percent * b / 100);
    return image;
}

Image pcxImage(PcxPicture picture) {
    Image image;
    image.width = picture.width;
    image.height = picture.height;
    image.pixels = std::move(picture.pixels);
    image.mask.assign(image.pixels.size(), 1);
    return image;
}

}  // namespace zorbit
