/*
 * Encodes PCX pictures. writePcx builds each scan line from one or three planes plus padding,
 * run-length codes it with pcxRuns either per line or over the whole stream, and hands the result
 * to rawPcx. rawPcx writes the 128-byte header, the stream unchanged, and an optional marker plus
 * palette, so tests can also feed it hand-made streams.
 */
#include "testkit/pcx_writer.h"

#include <algorithm>

#include "testkit/le_writer.h"

namespace zorbit::testkit {

std::vector<uint8_t> pcxRuns(const std::vector<uint8_t>& bytes, uint8_t maxRun) {
    // 0 becomes 1 and anything over 63 becomes 63, since the count lives in the low 6 bits.
    const size_t longest = std::clamp<size_t>(maxRun, 1, 63);
    std::vector<uint8_t> out;
    for (size_t i = 0; i < bytes.size();) {
        size_t n = 1;
        while (n < longest && i + n < bytes.size() && bytes[i + n] == bytes[i]) ++n;
        // Lone bytes below 0xC0 are written plain; a lone 0xC5 becomes C1 C5, and four 7s become
        // C4 07.
        if (n == 1 && bytes[i] < 0xC0) {
            out.push_back(bytes[i]);
        } else {
            out.push_back(static_cast<uint8_t>(0xC0 | n));
            out.push_back(bytes[i]);
        }
        i += n;
    }
    return out;
}

std::vector<uint8_t> writePcx(const PcxImage& image) {
    const uint32_t w = static_cast<uint32_t>(image.width), h = static_cast<uint32_t>(image.height);
    const uint32_t bytesPerLine = w + image.padding;
    std::vector<uint8_t> stream, line;
    for (uint32_t y = 0; y < h; ++y) {
        line.clear();
        // A line holds every plane in turn, each followed by its padding.
        for (int plane = 0; plane < image.planes; ++plane) {
            for (uint32_t x = 0; x < w; ++x) {
                size_t i = static_cast<size_t>(y) * w + x;
                line.push_back(image.planes == 1 ? image.indices[i]
                                                 : static_cast<uint8_t>(image.rgb[i] >> (16 - 8 * plane)));
            }
            line.insert(line.end(), image.padding, image.padValue);
        }
        if (image.runsAcrossLines) {
            stream.insert(stream.end(), line.begin(), line.end());
        } else {
            std::vector<uint8_t> coded = pcxRuns(line, image.maxRun);
            stream.insert(stream.end(), coded.begin(), coded.end());
        }
    }
    // Coded once over the raw stream, so runs may cross line ends.
    if (image.runsAcrossLines) stream = pcxRuns(stream, image.maxRun);
    PcxHeader header;
    header.xMin = image.xMin;
    header.yMin = image.yMin;
    header.xMax = static_cast<uint16_t>(image.xMin + w - 1);
    header.yMax = static_cast<uint16_t>(image.yMin + h - 1);
    header.planes = static_cast<uint8_t>(image.planes);
    header.bytesPerLine = static_cast<uint16_t>(bytesPerLine);
    return rawPcx(header, stream, image.planes == 1 ? std::optional<Palette>(image.palette) : std::nullopt);
}

std::vector<uint8_t> rawPcx(const PcxHeader& header, const std::vector<uint8_t>& stream,
                            const std::optional<Palette>& palette, uint8_t marker) {
    LeWriter w;
    w.u8(header.manufacturer).u8(5).u8(header.encoding).u8(header.bitsPerPlane);
    w.u16(header.xMin).u16(header.yMin).u16(header.xMax).u16(header.yMax);
    w.u16(72).u16(72);  // resolution
    w.zeros(48);        // the 16-colour palette, unused at 8 bits
    w.u8(0).u8(header.planes).u16(header.bytesPerLine).u16(1);
    // Zeros fill the header to 128 bytes.
    w.zeros(128 - w.size());
    w.raw(stream);
    if (palette) {
        w.u8(marker);
        for (const Rgb& c : palette->entries) w.u8(c.red).u8(c.green).u8(c.blue);
    }
    return w.bytes();
}

}  // namespace zorbit::testkit
