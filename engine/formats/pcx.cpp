#include "engine/formats/pcx.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace zorbit {

namespace {

constexpr uint32_t kHeaderSize = 128;
constexpr uint32_t kPaletteTail = 769;  // the marker byte 12 and 768 palette bytes
constexpr uint8_t kPaletteMarker = 12;
constexpr uint8_t kRunFlag = 0xC0;

[[noreturn]] void fail(const char* message) { throw std::runtime_error(message); }

// The run-length stream; a run may continue from one line into the next.
class RunDecoder {
public:
    RunDecoder(const uint8_t* data, uint32_t size) : at_(data), end_(data + size) {}

    void line(uint8_t* out, uint32_t length) {
        uint8_t* const stop = out + length;
        if (runLeft_ > 0) {
            uint32_t n = std::min<uint32_t>(runLeft_, length);
            std::memset(out, runValue_, n);
            out += n;
            runLeft_ -= n;
        }
        while (out < stop) {
            if (end_ - at_ < 2) {
                tail(out, stop);
                return;
            }
            // A literal and a run of one (how bytes of 192 and above are
            // escaped) both give one byte; decoding them without a branch
            // on the kind keeps painted pictures, which are mostly such
            // bytes, fast.
            uint8_t b = at_[0];
            uint32_t isRun = b >= kRunFlag;
            uint32_t count = isRun ? b & 0x3Fu : 1u;
            uint8_t value = at_[isRun];
            at_ += 1 + isRun;
            if (count == 1) {
                *out++ = value;
                continue;
            }
            put(out, stop, count, value);
        }
    }

private:
    // A run is cut where the line ends and goes on in the next one.
    void put(uint8_t*& out, uint8_t* stop, uint32_t count, uint8_t value) {
        uint32_t n = std::min<uint32_t>(count, static_cast<uint32_t>(stop - out));
        std::memset(out, value, n);
        out += n;
        runLeft_ = count - n;
        runValue_ = value;
    }

    // The last byte of the stream, which may be a run byte without its value.
    void tail(uint8_t* out, uint8_t* stop) {
        while (out < stop) {
            if (runLeft_ > 0) {
                put(out, stop, runLeft_, runValue_);
                continue;
            }
            if (at_ == end_) fail("PCX: Bildstrom endet zu früh");
            uint8_t b = *at_++;
            if (b < kRunFlag) {
                *out++ = b;
                continue;
            }
            if (at_ == end_) fail("PCX: Lauf ohne Wert am Ende");
            uint8_t value = *at_++;
            put(out, stop, b & 0x3Fu, value);
        }
    }

    const uint8_t* at_;
    const uint8_t* end_;
    uint32_t runLeft_ = 0;
    uint8_t runValue_ = 0;
};

}  // namespace

PcxPicture decodePcx(ByteView bytes) {
    const uint32_t length = bytes.size();
    if (length < kHeaderSize) fail("PCX: Datei kürzer als der Kopf");
    if (bytes.u8(0) != 10) fail("PCX: Herstellerbyte ist nicht 10");
    if (bytes.u8(2) != 1) fail("PCX: nur Lauflängen-Kodierung 1 wird gelesen");
    if (bytes.u8(3) != 8) fail("PCX: nur 8 Bit je Ebene werden gelesen");
    const int32_t width = int32_t{bytes.u16(8)} - int32_t{bytes.u16(4)} + 1;
    const int32_t height = int32_t{bytes.u16(10)} - int32_t{bytes.u16(6)} + 1;
    if (width < 1 || height < 1 || width > kPcxMaxSide || height > kPcxMaxSide) fail("PCX: unplausible Bildgröße");
    const uint32_t planes = bytes.u8(65);
    if (planes != 1 && planes != 3) fail("PCX: nur 1 oder 3 Ebenen werden gelesen");
    const uint32_t bytesPerLine = bytes.u16(66);
    if (bytesPerLine < static_cast<uint32_t>(width)) fail("PCX: Zeilenlänge kleiner als die Breite");
    uint32_t dataEnd = length;
    if (planes == 1) {
        if (length < kHeaderSize + kPaletteTail || bytes.u8(length - kPaletteTail) != kPaletteMarker)
            fail("PCX: 8-Bit-Bild ohne Palette am Dateiende");
        dataEnd = length - kPaletteTail;
    }

    // Two stream bytes give at most 63 picture bytes. A header that asks for
    // more than the stream could ever give is refused here, before hundreds
    // of megabytes are allocated for a file of a few hundred bytes.
    const uint32_t lineLength = bytesPerLine * planes;  // at most 196605
    const uint64_t needed = uint64_t{lineLength} * static_cast<uint32_t>(height);
    const uint32_t streamLength = dataEnd - kHeaderSize;
    const uint64_t capacity = uint64_t{streamLength / 2} * 63 + streamLength % 2;
    if (needed > capacity) fail("PCX: Bildstrom endet zu früh");

    PcxPicture picture;
    picture.width = width;
    picture.height = height;
    picture.planes = static_cast<int32_t>(planes);
    picture.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    uint32_t palette[256] = {};
    if (planes == 1) {
        const uint8_t* p = bytes.data() + length - 768;
        for (uint32_t i = 0; i < 256; ++i) palette[i] = uint32_t{p[3 * i]} << 16 | uint32_t{p[3 * i + 1]} << 8 | p[3 * i + 2];
    }
    RunDecoder stream(bytes.data() + kHeaderSize, streamLength);
    std::vector<uint8_t> line(lineLength);
    for (int32_t y = 0; y < height; ++y) {
        stream.line(line.data(), lineLength);
        uint32_t* out = picture.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
        if (planes == 1) {
            for (int32_t x = 0; x < width; ++x) out[x] = palette[line[x]];
        } else {
            const uint8_t* r = line.data();
            const uint8_t* g = r + bytesPerLine;
            const uint8_t* b = g + bytesPerLine;
            for (int32_t x = 0; x < width; ++x) out[x] = uint32_t{r[x]} << 16 | uint32_t{g[x]} << 8 | b[x];
        }
    }
    return picture;
}

}  // namespace zorbit
