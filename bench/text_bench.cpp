// Drawing a 40-character line with the demo's medium font, and decoding a
// 640 × 480 PCX picture in both layouts next to a memcpy of its pixels.

#include <benchmark/benchmark.h>

#include <cstring>

#include "engine/formats/font.h"
#include "engine/picture/text_drawing.h"
#include "engine/formats/pcx.h"
#include "engine/picture/surface.h"
#include "testkit/demo/demo_fonts.h"
#include "testkit/pal_writer.h"
#include "testkit/pcx_writer.h"

namespace {

zorbit::Font demoFont(const char* name) {
    for (auto& [n, bytes] : zorbit::testkit::demo::makeDemoFonts())
        if (n == name) return zorbit::decodeFont(zorbit::ByteView(bytes.data(), static_cast<uint32_t>(bytes.size())));
    return {};
}

void BM_DrawLineMediumFont(benchmark::State& state) {
    zorbit::Font font = demoFont("MEDIUM.FNT");
    zorbit::Surface surface(640, 480);
    const std::string line = "Carry the warpstone piece to the exit!!";  // 40 with the next byte
    const std::string text = line + "?";
    for (auto _ : state) {
        zorbit::drawText(surface, font, 10, 200, text, 0xFFD800);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_DrawLineMediumFont);

// A background-like picture: painted gradients with grain and a flat sky,
// so that the stream is mostly literals, some escaped, with runs between.
std::vector<uint8_t> background(int planes) {
    zorbit::testkit::PcxImage im;
    im.width = 640;
    im.height = 480;
    im.planes = planes;
    im.palette = zorbit::testkit::rampPalette();
    uint32_t seed = 12345;
    auto grain = [&] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % 24;
    };
    for (int32_t y = 0; y < 480; ++y)
        for (int32_t x = 0; x < 640; ++x) {
            bool sky = y < 120;
            uint32_t v = sky ? 40u : static_cast<uint32_t>((x / 3 + y / 2 + grain()) % 256);
            im.indices.push_back(static_cast<uint8_t>(v));
            im.rgb.push_back(sky ? 0x4080C0u : v << 16 | ((v + grain()) & 0xFF) << 8 | ((x / 4 + grain()) & 0xFF));
        }
    return zorbit::testkit::writePcx(im);
}

void BM_DecodePcx(benchmark::State& state) {
    std::vector<uint8_t> file = background(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        zorbit::PcxPicture p = zorbit::decodePcx(zorbit::ByteView(file.data(), static_cast<uint32_t>(file.size())));
        benchmark::DoNotOptimize(p.pixels.data());
    }
    state.SetBytesProcessed(state.iterations() * 640 * 480 * 4);
    state.counters["fileBytes"] = static_cast<double>(file.size());
}
BENCHMARK(BM_DecodePcx)->Arg(1)->Arg(3);

// The yardstick: copying the decoded pixels into a fresh buffer.
void BM_CopyPcxPixels(benchmark::State& state) {
    std::vector<uint32_t> source(640 * 480, 0x123456);
    for (auto _ : state) {
        std::vector<uint32_t> copy(source.size());
        std::memcpy(copy.data(), source.data(), source.size() * sizeof(uint32_t));
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(state.iterations() * 640 * 480 * 4);
}
BENCHMARK(BM_CopyPcxPixels);

}  // namespace
