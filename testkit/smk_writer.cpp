/*
 * Encodes SMK movies in two passes. The first pass turns each frame into steps against the
 * previous picture and counts the symbols each of the four 16-bit trees must code. The trees are
 * then built from the counts of all frames and written once. The second pass codes each frame's
 * palette changes, track-0 audio and video bits with those trees. rawSmk and damagedSmkHeader
 * write headers from given fields instead.
 */
#include "testkit/smk_writer.h"

#include <algorithm>
#include <array>
#include <map>
#include <queue>
#include <stdexcept>
#include <tuple>

#include "testkit/zlib_writer.h"

namespace zorbit::testkit {

namespace {

constexpr uint32_t kEscape = 0x10000;  // symbols kEscape + k stand for escape k

// A Huffman tree over symbols: node 0 is the root; a leaf has zero < 0.
struct Huffman {
    struct Node {
        int32_t zero = -1, one = -1;
        uint32_t symbol = 0;
    };
    // After buildHuffman the nodes are in pre-order, each zero child right after its parent; an
    // empty vector means nothing was counted.
    std::vector<Node> nodes;
    std::map<uint32_t, std::vector<uint8_t>> codes;  // the path from the root, 0 or 1 per step

    bool empty() const { return nodes.empty(); }
};

// A tree of a single leaf gives that symbol an empty code, so writing it emits no bits.
void collectCodes(Huffman& h, int32_t i, std::vector<uint8_t>& path) {
    const Huffman::Node n = h.nodes[static_cast<size_t>(i)];
    if (n.zero < 0) {
        h.codes[n.symbol] = path;
        return;
    }
    path.push_back(0);
    collectCodes(h, n.zero, path);
    path.back() = 1;
    collectCodes(h, n.one, path);
    path.pop_back();
}

// Ties are broken by creation order, so the same counts give the same tree.
Huffman buildHuffman(const std::map<uint32_t, uint64_t>& counts) {
    Huffman h;
    if (counts.empty()) return h;
    std::vector<Huffman::Node> pool;
    using Item = std::tuple<uint64_t, uint32_t, int32_t>;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> queue;
    uint32_t order = 0;
    for (const auto& [symbol, count] : counts) {
        pool.push_back({-1, -1, symbol});
        queue.emplace(count, order++, static_cast<int32_t>(pool.size() - 1));
    }
    // The first item popped becomes the zero child. For counts {5:1, 7:1, 9:2}: 5 and 7 merge into
    // a node of weight 2, created after leaf 9. The root then takes 9 as zero and that node as
    // one, giving codes 9 = 0, 5 = 10, 7 = 11.
    while (queue.size() > 1) {
        auto [c0, o0, a] = queue.top();
        queue.pop();
        auto [c1, o1, b] = queue.top();
        queue.pop();
        pool.push_back({a, b, 0});
        queue.emplace(c0 + c1, order++, static_cast<int32_t>(pool.size() - 1));
    }
    // Renumber in pre-order so node 0 is the root.
    std::vector<int32_t> newIndex(pool.size(), -1);
    std::vector<int32_t> orderList;
    // The last queue item is the root. One is pushed before zero, so the zero side is numbered
    // first.
    std::vector<int32_t> todo{std::get<2>(queue.top())};
    while (!todo.empty()) {
        int32_t i = todo.back();
        todo.pop_back();
        newIndex[static_cast<size_t>(i)] = static_cast<int32_t>(orderList.size());
        orderList.push_back(i);
        if (pool[static_cast<size_t>(i)].zero >= 0) {
            todo.push_back(pool[static_cast<size_t>(i)].one);
            todo.push_back(pool[static_cast<size_t>(i)].zero);
        }
    }
    for (int32_t i : orderList) {
        Huffman::Node n = pool[static_cast<size_t>(i)];
        if (n.zero >= 0) {
            n.zero = newIndex[static_cast<size_t>(n.zero)];
            n.one = newIndex[static_cast<size_t>(n.one)];
        }
        h.nodes.push_back(n);
    }
    std::vector<uint8_t> path;
    collectCodes(h, 0, path);
    return h;
}

void writeCode(BitWriter& out, const Huffman& h, uint32_t symbol) {
    for (uint8_t b : h.codes.at(symbol)) out.bits(b, 1);
}

// A branch is a 1 followed by both subtrees; a leaf is a 0 and an 8-bit symbol, so these trees
// hold byte values only.
void writeSmallTree(BitWriter& out, const Huffman& h, int32_t i = 0) {
    const Huffman::Node& n = h.nodes[static_cast<size_t>(i)];
    if (n.zero < 0) {
        out.bits(0, 1).bits(n.symbol, 8);
        return;
    }
    out.bits(1, 1);
    writeSmallTree(out, h, n.zero);
    writeSmallTree(out, h, n.one);
}

void writeWrapped(BitWriter& out, const Huffman& h) {
    out.bits(1, 1);
    writeSmallTree(out, h);
    out.bits(0, 1);
}

// One 16-bit tree of the movie: its symbols' counts, then the tree.
struct BigTree {
    std::map<uint32_t, uint64_t> counts;
    std::array<uint16_t, 3> esc{};
    // tree codes the symbols; lo and hi code the low and high bytes of its leaf values. recent is
    // reset to zeros each frame by writeSmk.
    Huffman tree, lo, hi;
    std::array<uint16_t, 3> recent{};

    uint16_t leafValue(uint32_t symbol) const {
        return symbol >= kEscape ? esc[symbol - kEscape] : static_cast<uint16_t>(symbol);
    }

    void build() {
        tree = buildHuffman(counts);
        // Escape values are values no leaf uses, so that leaves decode as themselves.
        uint32_t candidate = 0xFFFF;
        // Candidates count down from 0xFFFF, skipping counted symbols. The three values are
        // therefore distinct: with 0xFFFF in use they are 0xFFFE, 0xFFFD and 0xFFFC.
        for (auto& e : esc) {
            while (counts.count(candidate)) {
                if (candidate == 0) throw std::runtime_error("smk writer: no free escape value");
                --candidate;
            }
            e = static_cast<uint16_t>(candidate--);
        }
        std::map<uint32_t, uint64_t> los, his;
        // Each distinct leaf counts once here, however often it occurs.
        for (const auto& [symbol, count] : counts) {
            ++los[leafValue(symbol) & 0xFFu];
            ++his[leafValue(symbol) >> 8];
        }
        lo = buildHuffman(los);
        hi = buildHuffman(his);
    }

    void writeNode(BitWriter& out, int32_t i) const {
        const Huffman::Node& n = tree.nodes[static_cast<size_t>(i)];
        if (n.zero >= 0) {
            out.bits(1, 1);
            writeNode(out, n.zero);
            writeNode(out, n.one);
            return;
        }
        out.bits(0, 1);
        uint16_t v = leafValue(n.symbol);
        writeCode(out, lo, v & 0xFFu);
        writeCode(out, hi, v >> 8);
    }

    void write(BitWriter& out) const {
        if (tree.empty()) {
            out.bits(0, 1);
            return;
        }
        // After this bit come the low-byte tree, the high-byte tree, the three escape values, the
        // node tree with leaves coded through lo and hi, and a closing 0.
        out.bits(1, 1);
        writeWrapped(out, lo);
        writeWrapped(out, hi);
        for (uint16_t e : esc) out.bits(e, 16);
        writeNode(out, 0);
        out.bits(0, 1);
    }

    // The symbol the decoder must see to output v, with its cache kept in step.
    uint32_t symbolFor(uint16_t v, bool useCache) {
        // The cache shifts only when the value changes and does not remove older copies. With
        // recent {5, 7, 9}, v = 7 gives kEscape + 1 and leaves {7, 5, 7}.
        uint32_t symbol = v;
        if (useCache)
            for (uint32_t k = 0; k < 3; ++k)
                if (recent[k] == v) {
                    symbol = kEscape + k;
                    break;
                }
        if (v != recent[0]) {
            recent[2] = recent[1];
            recent[1] = recent[0];
            recent[0] = v;
        }
        return symbol;
    }
};

enum Tree { kMap = 0, kColour = 1, kFull = 2, kType = 3 };

// One step of a frame's video stream: a tree symbol or plain bits.
struct Step {
    int tree;  // -1: plain bits
    // Holds a 16-bit value until writeSmk replaces it with the symbol from symbolFor; for plain
    // bits, the bits themselves.
    uint32_t value;
    unsigned nbits;
};

// Takes one run from left and returns its 6-bit index. 1 to 59 blocks give 0 to 58; from 128 up,
// the largest power of two up to 2048 gives 59 to 63. For example, 100 gives 58 and leaves 41; 300
// gives 60 (256) and leaves 44.
uint32_t runIndex(uint32_t& left) {
    if (left >= 128) {
        uint32_t index = 59, size = 128;
        while (index < 63 && size * 2 <= left) {
            size *= 2;
            ++index;
        }
        left -= size;
        return index;
    }
    uint32_t n = std::min(left, 59u);
    left -= n;
    return n - 1;
}

struct BlockPlan {
    int kind;     // 0 mono, 1 full, 2 void, 3 solid
    int variant;  // full blocks of SMK4: 0 plain, 1 2x2, 2 double
    uint8_t colour;
};

// Classifies each 4 × 4 block against prev, groups equal neighbours into runs, and emits a type
// word per run piece and data per block.
std::vector<Step> videoSteps(const SmkMovie& m, const std::vector<uint8_t>& pic, const std::vector<uint8_t>& prev) {
    const int32_t bw = m.width / 4, bh = m.height / 4;
    const size_t stride = static_cast<size_t>(m.width);
    auto px = [&](int32_t b, int x, int y) {
        return pic[(static_cast<size_t>(b / bw) * 4 + static_cast<size_t>(y)) * stride +
                   static_cast<size_t>(b % bw) * 4 + static_cast<size_t>(x)];
    };
    std::vector<BlockPlan> plans;
    for (int32_t b = 0; b < bw * bh; ++b) {
        bool same = true;
        std::vector<uint8_t> colours;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                uint8_t c = px(b, x, y);
                size_t at = (static_cast<size_t>(b / bw) * 4 + static_cast<size_t>(y)) * stride +
                            static_cast<size_t>(b % bw) * 4 + static_cast<size_t>(x);
                same = same && prev[at] == c;
                if (std::find(colours.begin(), colours.end(), c) == colours.end()) colours.push_back(c);
            }
        // Blocks are tested in order: unchanged (only with voidBlocks), one colour, two colours,
        // otherwise full. Against frame 0's all-zero prev, an all-zero block counts as unchanged.
        BlockPlan p{1, 0, px(b, 0, 0)};
        if (same && m.voidBlocks) {
            p.kind = 2;
        } else if (colours.size() == 1) {
            p.kind = 3;
        } else if (colours.size() == 2) {
            p.kind = 0;
        } else if (m.smk4 && m.variants) {
            // A block of 2 × 2 squares always has doubled rows too, so squares take precedence.
            bool squares = true, rows = true;
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x) {
                    squares = squares && px(b, x, y) == px(b, x & 2, y & 2);
                    rows = rows && px(b, x, y) == px(b, x, y & 2);
                }
            p.variant = squares ? 1 : rows ? 2 : 0;
        }
        plans.push_back(p);
    }
    std::vector<Step> steps;
    size_t b = 0;
    while (b < plans.size()) {
        size_t e = b + 1;
        // Solid blocks join only with the same colour and full blocks only with the same variant;
        // mono blocks join whatever their colours.
        auto sameRun = [&](const BlockPlan& a, const BlockPlan& c) {
            return a.kind == c.kind && (a.kind != 3 || a.colour == c.colour) && (a.kind != 1 || a.variant == c.variant);
        };
        while (e < plans.size() && sameRun(plans[b], plans[e])) ++e;
        uint32_t left = static_cast<uint32_t>(e - b);
        while (left > 0) {
            uint32_t before = left;
            uint32_t index = runIndex(left);
            // The piece that reaches the last block gets index 63, the largest size, however few
            // blocks remain.
            if (m.overlongLastRun && b + before == plans.size()) {
                index = 63;
                left = 0;
            }
            const BlockPlan& p = plans[b];
            // The kind goes in bits 0 and 1, the run index in bits 2 to 7, and a solid run's
            // colour in bits 8 to 15.
            steps.push_back({kType, p.kind | index << 2 | (p.kind == 3 ? p.colour << 8 : 0u), 0});
            // SMK4 full runs carry the variant as plain bits: a single 1 for squares, otherwise
            // two bits holding 2 (doubled rows) or 0 (plain).
            if (p.kind == 1 && m.smk4) {
                if (p.variant == 1) steps.push_back({-1, 1, 1});
                else steps.push_back({-1, p.variant == 2 ? 2u : 0u, 2});
            }
            for (uint32_t n = 0; n < before - left; ++n, ++b) {
                int32_t blk = static_cast<int32_t>(b);
                if (p.kind == 0) {
                    // lo is the first pixel and hi the other colour; map bit y × 4 + x is set
                    // where a pixel differs from lo.
                    uint8_t lo = px(blk, 0, 0), hi = lo;
                    uint32_t map = 0;
                    for (int i = 0; i < 16; ++i)
                        if (px(blk, i % 4, i / 4) != lo) {
                            hi = px(blk, i % 4, i / 4);
                            map |= 1u << i;
                        }
                    steps.push_back({kColour, static_cast<uint32_t>(lo | hi << 8), 0});
                    steps.push_back({kMap, map, 0});
                } else if (p.kind == 1) {
                    // Squares need one value per square: pixels 0 and 2 of rows 0 and 2.
                    if (m.smk4 && p.variant == 1) {
                        for (int y = 0; y < 4; y += 2)
                            steps.push_back({kFull, static_cast<uint32_t>(px(blk, 0, y) | px(blk, 2, y) << 8), 0});
                    } else {
                        // Doubled rows send only rows 0 and 2. Each row goes as pixels 2 and 3,
                        // then 0 and 1, with the first of each pair in the low byte.
                        int step = m.smk4 && p.variant == 2 ? 2 : 1;
                        for (int y = 0; y < 4; y += step) {
                            steps.push_back({kFull, static_cast<uint32_t>(px(blk, 2, y) | px(blk, 3, y) << 8), 0});
                            steps.push_back({kFull, static_cast<uint32_t>(px(blk, 0, y) | px(blk, 1, y) << 8), 0});
                        }
                    }
                }
            }
        }
    }
    return steps;
}

// Byte 0 later holds the chunk length in 4-byte units. 0x80 | (n - 1) keeps n entries (1 to 128)
// in place; 0x40 | (n - 1) plus a source index copies n old entries (2 to 64). Otherwise one entry
// follows as three 6-bit bytes.
std::vector<uint8_t> paletteChunk(const std::vector<uint32_t>& old, const std::vector<uint32_t>& now) {
    std::vector<uint8_t> c{0};
    size_t i = 0;
    while (i < 256) {
        size_t keep = 0;
        while (i + keep < 256 && keep < 128 && old[i + keep] == now[i + keep]) ++keep;
        if (keep > 0) {
            c.push_back(static_cast<uint8_t>(0x80 | (keep - 1)));
            i += keep;
            continue;
        }
        // Only an entry that differs from old at the same index reaches this search, which takes
        // the first longest match.
        size_t bestLen = 0, bestSrc = 0;
        for (size_t s = 0; s < 256; ++s) {
            size_t n = 0;
            while (n < 64 && i + n < 256 && s + n < 256 && old[s + n] == now[i + n]) ++n;
            if (n > bestLen) {
                bestLen = n;
                bestSrc = s;
            }
        }
        if (bestLen >= 2) {
            c.push_back(static_cast<uint8_t>(0x40 | (bestLen - 1)));
            c.push_back(static_cast<uint8_t>(bestSrc));
            i += bestLen;
            continue;
        }
        c.push_back(static_cast<uint8_t>(now[i] >> 16 & 63));
        c.push_back(static_cast<uint8_t>(now[i] >> 8 & 63));
        c.push_back(static_cast<uint8_t>(now[i] & 63));
        ++i;
    }
    while (c.size() % 4) c.push_back(0);
    // Even 256 literal entries give 769 bytes, padded to 772, so the count of 193 fits its byte.
    c[0] = static_cast<uint8_t>(c.size() / 4);
    return c;
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// The chunk is a 32-bit unpacked size, then bits: 1, stereo, wide, the byte trees, each channel's
// first sample, and then every later sample as a delta from its channel's previous one.
std::vector<uint8_t> dpcmChunk(const SmkAudio& a, const std::vector<int32_t>& s) {
    const size_t ch = a.stereo ? 2 : 1;
    const uint32_t mask = a.wide ? 0xFFFF : 0xFF;
    // There is one byte tree per channel, two when wide: stereo 16-bit uses channel 0 low, channel
    // 0 high, channel 1 low, channel 1 high.
    std::vector<std::map<uint32_t, uint64_t>> counts(ch * (a.wide ? 2 : 1));
    std::vector<uint32_t> deltas;
    for (size_t i = ch; i < s.size(); ++i) {
        // Deltas wrap to the sample width: in 8 bits, 10 after 250 gives 16.
        uint32_t d = static_cast<uint32_t>(s[i] - s[i - ch]) & mask;
        deltas.push_back(d);
        size_t k = i % ch;
        if (a.wide) {
            ++counts[2 * k][d & 0xFF];
            ++counts[2 * k + 1][d >> 8];
        } else {
            ++counts[k][d];
        }
    }
    BitWriter out;
    out.bits(1, 1).bits(a.stereo, 1).bits(a.wide, 1);
    std::vector<Huffman> trees;
    for (auto& c : counts) {
        // A map is empty when the chunk holds one sample frame; it then gets a lone leaf 0, whose
        // code takes no bits.
        if (c.empty()) c[0] = 1;  // always a tree, a single leaf if need be
        trees.push_back(buildHuffman(c));
        writeWrapped(out, trees.back());
    }
    // Bases are written from the last channel down, with a wide base high byte first.
    for (size_t k = ch; k-- > 0;) {
        uint32_t base = static_cast<uint32_t>(s[k]) & mask;
        if (a.wide) out.bits(base >> 8, 8).bits(base & 0xFF, 8);
        else out.bits(base, 8);
    }
    for (size_t i = ch; i < s.size(); ++i) {
        uint32_t d = deltas[i - ch];
        size_t k = i % ch;
        if (a.wide) {
            writeCode(out, trees[2 * k], d & 0xFF);
            writeCode(out, trees[2 * k + 1], d >> 8);
        } else {
            writeCode(out, trees[k], d);
        }
    }
    std::vector<uint8_t> chunk;
    // For example, 2205 stereo 16-bit sample frames give 4410 × 2 = 8820 bytes.
    put32(chunk, static_cast<uint32_t>(s.size() * (a.wide ? 2 : 1)));
    std::vector<uint8_t> bits = out.bytes();
    chunk.insert(chunk.end(), bits.begin(), bits.end());
    return chunk;
}

std::vector<uint8_t> rawChunk(const SmkAudio& a, const std::vector<int32_t>& s) {
    std::vector<uint8_t> chunk;
    for (int32_t v : s) {
        chunk.push_back(static_cast<uint8_t>(v));
        if (a.wide) chunk.push_back(static_cast<uint8_t>(v >> 8));
    }
    return chunk;
}

}  // namespace

// Widens each 6-bit channel (bits 16, 8 and 0) as v × 4 + v / 16: 63 becomes 255 and 32 becomes
// 130.
uint32_t smkWiden(uint32_t w) {
    auto c = [](uint32_t v) { return (v & 63) * 4 + (v & 63) / 16; };
    return c(w >> 16) << 16 | c(w >> 8) << 8 | c(w);
}

std::vector<uint8_t> writeSmk(const SmkMovie& m) {
    const size_t n = m.frames.size();
    const size_t pixels = static_cast<size_t>(m.width) * static_cast<size_t>(m.height);
    std::array<BigTree, 4> trees;
    std::vector<std::vector<Step>> frameSteps;
    std::vector<uint8_t> prev(pixels, 0);
    for (const SmkFrame& f : m.frames) {
        if (f.pixels.size() != pixels) throw std::invalid_argument("smk writer: frame size");
        std::vector<Step> steps = videoSteps(m, f.pixels, prev);
        // The cache restarts every frame, so a frame's symbols never depend on the frame before.
        for (auto& t : trees) t.recent = {0, 0, 0};
        for (Step& s : steps)
            if (s.tree >= 0) {
                s.value = trees[static_cast<size_t>(s.tree)].symbolFor(static_cast<uint16_t>(s.value), m.useCache);
                ++trees[static_cast<size_t>(s.tree)].counts[s.value];
            }
        frameSteps.push_back(std::move(steps));
        prev = f.pixels;
    }
    BitWriter treeBits;
    for (auto& t : trees) {
        t.build();
        t.write(treeBits);
    }
    std::vector<uint8_t> treeData = treeBits.bytes();
    while (treeData.size() % 4) treeData.push_back(0);

    // Audio: the samples spread evenly over the frames, whole sample frames each.
    std::vector<std::vector<int32_t>> audioParts(n);
    uint32_t rateWord = 0, largest = 0;
    if (m.audio) {
        const SmkAudio& a = *m.audio;
        const size_t ch = a.stereo ? 2 : 1, total = a.samples.size() / ch;
        // Frame f gets sample frames f × total / n up to (f + 1) × total / n. 5820 over 4 frames
        // gives 1455 each; an uneven total gives some frames one more.
        for (size_t f = 0; f < n; ++f)
            audioParts[f].assign(a.samples.begin() + static_cast<ptrdiff_t>(f * total / n * ch),
                                 a.samples.begin() + static_cast<ptrdiff_t>((f + 1) * total / n * ch));
        // Bit 31 means compressed, 30 a track present, 29 16-bit, 28 stereo; the low 24 bits are
        // the rate.
        rateWord = (a.compressed ? 1u << 31 : 0) | 1u << 30 | (a.wide ? 1u << 29 : 0) | (a.stereo ? 1u << 28 : 0) |
                   (a.rate & 0xFFFFFF);
    }

    std::vector<std::vector<uint8_t>> frames;
    std::vector<uint8_t> types;
    std::vector<uint32_t> palette(256, 0);
    for (size_t f = 0; f < n; ++f) {
        const SmkFrame& fr = m.frames[f];
        std::vector<uint8_t> data;
        uint8_t type = 0;
        // A raw palette is used verbatim and leaves the tracked palette unchanged. A non-empty
        // palette is coded against the last one coded, which starts as all zeros.
        if (fr.rawPalette) {
            data = *fr.rawPalette;
            type |= 1;
        } else if (!fr.palette.empty()) {
            data = paletteChunk(palette, fr.palette);
            palette = fr.palette;
            type |= 1;
        }
        if (!audioParts[f].empty()) {
            std::vector<uint8_t> chunk =
                m.audio->compressed ? dpcmChunk(*m.audio, audioParts[f]) : rawChunk(*m.audio, audioParts[f]);
            // A DPCM chunk's first three bytes are its unpacked size; the header keeps the
            // largest.
            if (m.audio->compressed) largest = std::max(largest, chunk[0] | chunk[1] << 8 | chunk[2] << 16 | 0u);
            // The length word counts itself, so a 100-byte chunk is preceded by 104.
            put32(data, static_cast<uint32_t>(chunk.size() + 4));
            data.insert(data.end(), chunk.begin(), chunk.end());
            type |= 2;
        }
        BitWriter video;
        for (const Step& s : frameSteps[f]) {
            if (s.tree < 0) video.bits(s.value, s.nbits);
            else writeCode(video, trees[static_cast<size_t>(s.tree)].tree, s.value);
        }
        std::vector<uint8_t> v = video.bytes();
        data.insert(data.end(), v.begin(), v.end());
        while (data.size() % 4 || data.empty()) data.push_back(0);
        frames.push_back(std::move(data));
        types.push_back(type);
    }

    std::vector<uint8_t> out{'S', 'M', 'K', static_cast<uint8_t>(m.smk4 ? '4' : '2')};
    put32(out, static_cast<uint32_t>(m.width));
    put32(out, static_cast<uint32_t>(m.height));
    // The ring frame still has a size word and a type byte.
    put32(out, static_cast<uint32_t>(n - (m.ring ? 1 : 0)));
    put32(out, static_cast<uint32_t>(m.rate));
    put32(out, m.ring ? 1 : 0);
    put32(out, largest);
    for (int i = 0; i < 6; ++i) put32(out, 0);
    put32(out, static_cast<uint32_t>(treeData.size()));
    // Each word is 4 × (2 × symbols + 8); 10 distinct symbols give 112.
    for (const auto& t : trees) put32(out, static_cast<uint32_t>(4 * (2 * t.counts.size() + 8)));
    put32(out, rateWord);
    for (int i = 0; i < 7; ++i) put32(out, 0);
    for (size_t f = 0; f < n; ++f) put32(out, static_cast<uint32_t>(frames[f].size()) | (f == 0 ? 1u : 0u));
    out.insert(out.end(), types.begin(), types.end());
    out.insert(out.end(), treeData.begin(), treeData.end());
    for (const auto& f : frames) out.insert(out.end(), f.begin(), f.end());
    return out;
}

// Uses writeSmk's layout, but with seven zero words where writeSmk has the largest audio size and
// six zeros, and fixed tree sizes of 2080. There is one size word per type: from sizes, else from
// frameData, else 0.
std::vector<uint8_t> rawSmk(const RawSmk& r) {
    std::vector<uint8_t> out{'S', 'M', 'K', static_cast<uint8_t>(r.version)};
    for (uint32_t v : {r.width, r.height, r.frames, static_cast<uint32_t>(r.rate), r.flags}) put32(out, v);
    for (int i = 0; i < 7; ++i) put32(out, 0);
    put32(out, r.treeSize ? *r.treeSize : static_cast<uint32_t>(r.trees.size()));
    for (int i = 0; i < 4; ++i) put32(out, 4 * 520);
    put32(out, r.rateWord);
    for (int i = 0; i < 7; ++i) put32(out, 0);
    for (size_t f = 0; f < r.types.size(); ++f)
        put32(out, f < r.sizes.size() ? r.sizes[f]
                                      : f < r.frameData.size() ? static_cast<uint32_t>(r.frameData[f].size()) : 0);
    out.insert(out.end(), r.types.begin(), r.types.end());
    out.insert(out.end(), r.trees.begin(), r.trees.end());
    for (const auto& f : r.frameData) out.insert(out.end(), f.begin(), f.end());
    return out;
}

std::vector<uint8_t> damagedSmkHeader(bool smk4) {
    // 104 bytes is writeSmk's header up to the frame size table; every field after the signature
    // is zero.
    std::vector<uint8_t> h(104, 0);
    h[0] = 'S';
    h[1] = 'M';
    h[2] = 'K';
    h[3] = smk4 ? '4' : '2';
    return h;
}

std::vector<uint8_t> moviePack(const std::vector<std::vector<uint8_t>>& parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

}  // namespace zorbit::testkit
