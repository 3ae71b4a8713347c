#pragma once
// The true-colour frame buffer everything is drawn into: 32-bit words
// 0x00RRGGBB, row by row from the top-left pixel. The window code presents
// it; screenshots write it as a 24-bit BMP file.

#include <cstdint>
#include <string>
#include <vector>

namespace zorbit {

class Image;

class Surface {
public:
    // Raises std::invalid_argument "Surface: Größe muss positiv sein" when a
    // side is 0 or negative. A new surface is black.
    Surface(int32_t width, int32_t height);

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }

    // Unchecked pixel access: callers stay inside 0 <= x < width, 0 <= y < height.
    uint32_t pixel(int32_t x, int32_t y) const { return pixels_[index(x, y)]; }
    void setPixel(int32_t x, int32_t y, uint32_t colour) { pixels_[index(x, y)] = colour; }
    uint32_t* row(int32_t y) { return pixels_.data() + index(0, y); }
    const uint32_t* row(int32_t y) const { return pixels_.data() + index(0, y); }
    uint32_t* data() { return pixels_.data(); }
    const uint32_t* data() const { return pixels_.data(); }
    const std::vector<uint32_t>& pixels() const { return pixels_; }

    void fill(uint32_t colour);
    // The rectangle clipped to the surface; an empty or outside rectangle
    // changes nothing.
    void fillRect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour);

    // Draws with the image's top-left pixel at (x, y); mirrored flips it
    // left to right within the same destination rectangle.
    void draw(const Image& image, int32_t x, int32_t y, bool mirrored = false);
    // Draws at the image's anchor (its offsets give the centre relative to
    // the drawing point); mirroring mirrors the x offset too.
    void drawCentred(const Image& image, int32_t x, int32_t y, bool mirrored = false);

    // Fills everything outside the rectangle with a dark, blurred enlargement
    // of the rectangle's content.
    void frameWithBackdrop(int32_t x, int32_t y, int32_t w, int32_t h);

    // The surface as a 24-bit bottom-up BMP file; saveBmp writes it through
    // the file layer (atomically).
    std::vector<uint8_t> bmpBytes() const;
    void saveBmp(const std::string& path) const;

private:
    size_t index(int32_t x, int32_t y) const {
        return static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
    }

    int32_t width_;
    int32_t height_;
    std::vector<uint32_t> pixels_;
};

}  // namespace zorbit
