#include "engine/formats/smacker.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "engine/base/files.h"
#include "engine/formats/smacker_bits.h"

namespace zorbit {

using smacker::BitReader;
using smacker::SmallTree;

std::string moviePackIn(const std::string& folder) {
    for (const char* name : {"ZORBIT.FEC", "ZORBITLO.FEC"}) {
        std::string path = resolvePath(joinPath(joinPath(folder, "MOVIEZ"), name));
        if (fileExists(path)) return path;
    }
    return "";
}

int32_t movieNumber(const std::string& name) {
    if (name == "LOGO") return 0;
    if (name == "INTRO") return 1;
    if (name == "FINAL") return 2;
    return -1;
}

namespace {

// The whole of a 16-bit tree comes from data the movie controls; each value
// needs at least one bit, so a tree larger than this is damage.
constexpr size_t kBigTreeMaxNodes = 2 * 65536 + 8;

struct BigTreeReader {
    BitReader& in;
    SmallTree lo, hi;
    std::array<uint16_t, 3> esc{};
    SmackerBigTree& tree;

    void node(int depth) {
        if (depth > 256 || tree.nodes.size() >= kBigTreeMaxNodes)
            throw std::runtime_error("Smacker: großer Baum zu tief");
        size_t me = tree.nodes.size();
        tree.nodes.emplace_back();
        if (in.bit()) {
            node(depth + 1);
            tree.nodes[me].one = static_cast<int32_t>(tree.nodes.size());
            node(depth + 1);
            return;
        }
        uint16_t v = static_cast<uint16_t>(smacker::decode(lo, in) | smacker::decode(hi, in) << 8);
        SmackerBigTree::Node& n = tree.nodes[me];
        n.kind = 1;
        n.value = v;
        for (uint16_t k = 0; k < 3; ++k)
            if (v == esc[k]) {
                n.kind = 2;
                n.value = k;
                break;
            }
    }
};

// The decoding tables of a tree read. A table covers the next bits of the
// code up to the depth of the subtree it starts at (at most kRootBits for
// the root, kInnerBits below), so their total size stays a small multiple
// of the tree's, whatever shape damaged data gives it.
void buildLookup(SmackerBigTree& tree) {
    const std::vector<SmackerBigTree::Node>& n = tree.nodes;
    // Children follow their parent, so one backward pass gives every depth.
    std::vector<uint16_t> depth(n.size(), 0);
    for (size_t i = n.size(); i-- > 0;)
        if (n[i].kind == 0)
            depth[i] = static_cast<uint16_t>(1 + std::max(depth[i + 1], depth[static_cast<size_t>(n[i].one)]));
    tree.lookup.clear();
    struct Pending {
        size_t node;
        uint32_t bits, offset;
    };
    std::vector<Pending> todo;
    auto table = [&](size_t node, uint32_t limit) {
        const uint32_t bits = std::min<uint32_t>(depth[node], limit);
        const uint32_t offset = static_cast<uint32_t>(tree.lookup.size());
        tree.lookup.resize(tree.lookup.size() + (size_t{1} << bits));
        todo.push_back({node, bits, offset});
        return std::pair<uint32_t, uint32_t>(bits, offset);
    };
    tree.rootBits = table(0, SmackerBigTree::kRootBits).first;
    while (!todo.empty()) {
        const Pending p = todo.back();
        todo.pop_back();
        for (uint32_t pattern = 0; pattern < (1u << p.bits); ++pattern) {
            size_t i = p.node;
            uint32_t taken = 0;
            while (n[i].kind == 0 && taken < p.bits)
                i = (pattern >> taken++) & 1 ? static_cast<size_t>(n[i].one) : i + 1;
            uint32_t e;
            if (n[i].kind != 0) {
                e = taken | static_cast<uint32_t>(n[i].kind) << 5 | static_cast<uint32_t>(n[i].value) << 8;
            } else {
                // Only this pattern reaches node i: its table is made once.
                const auto [bits, offset] = table(i, SmackerBigTree::kInnerBits);
                e = taken | bits << 7 | offset << 11;
            }
            tree.lookup[p.offset + pattern] = e;
        }
    }
}

void readBigTree(BitReader& in, SmackerBigTree& tree) {
    tree.nodes.clear();
    if (!in.bit()) return;
    BigTreeReader r{in, smacker::readWrappedTree(in), smacker::readWrappedTree(in), {}, tree};
    for (auto& e : r.esc) e = static_cast<uint16_t>(in.bits(16));
    r.node(0);
    in.bit();
    buildLookup(tree);
}

inline uint16_t get(SmackerBigTree& t, BitReader& in) {
    if (t.nodes.empty()) return 0;
    // One table per piece of the code: a short code takes one look-up, a
    // long one a few, and the reader is touched once per table. A code is
    // at most as long as the tree is deep (256), well inside the 512 steps
    // a walk may take.
    uint32_t bits = t.rootBits, offset = 0, e;
    for (;;) {
        e = t.lookup[offset + in.peek(static_cast<int>(bits))];
        in.skip(e & 31u);
        if (e & 0x60u) break;
        bits = (e >> 7) & 15u;
        offset = e >> 11;
    }
    uint16_t v = static_cast<uint16_t>(e >> 8);
    if (e & 0x40u) v = t.recent[v];
    if (v != t.recent[0]) {
        t.recent[2] = t.recent[1];
        t.recent[1] = t.recent[0];
        t.recent[0] = v;
    }
    return v;
}

double frameTime(int32_t rate) {
    if (rate > 0) return rate;
    if (rate < 0) return -static_cast<double>(rate) / 100.0;
    return 100.0;
}

}  // namespace

SmackerMovie::SmackerMovie(ByteView data) : data_(data) {
    if (data.size() < kSmackerHeaderSize || data.u8(0) != 'S' || data.u8(1) != 'M' || data.u8(2) != 'K' ||
        (data.u8(3) != '2' && data.u8(3) != '4'))
        throw std::runtime_error("Smacker: kein SMK2/SMK4-Kopf");
    smk4_ = data.u8(3) == '4';
    uint32_t w = data.u32(4), h = data.u32(8), frames = data.u32(12);
    if (w < 1 || w > kSmackerMaxSide || h < 1 || h > kSmackerMaxSide || frames < 1 ||
        frames > static_cast<uint32_t>(kSmackerMaxFrames))
        throw std::runtime_error("Smacker: unplausibler Kopf");
    width_ = static_cast<int32_t>(w);
    height_ = static_cast<int32_t>(h);
    frameCount_ = static_cast<int32_t>(frames) + ((data.u8(20) & 1) ? 1 : 0);
    frameMs_ = frameTime(data.i32(16));
    uint32_t treeSize = data.u32(52);
    audioRate_ = data.u32(72);
    // 64-bit sums: a damaged tree size must not wrap round to a small one.
    uint64_t n = static_cast<uint64_t>(frameCount_);
    firstFrame_ = kSmackerHeaderSize + 5 * n + treeSize;
    if (firstFrame_ > data.size()) throw std::runtime_error("Smacker: Kopf abgeschnitten");
    sizes_.resize(n);
    types_.resize(n);
    end_ = firstFrame_;
    for (uint32_t i = 0; i < n; ++i) {
        sizes_[i] = data.u32(kSmackerHeaderSize + 4 * i) & ~3u;
        types_[i] = data.u8(kSmackerHeaderSize + 4 * static_cast<uint32_t>(n) + i);
        end_ += sizes_[i];
    }
    BitReader in(data.sub(static_cast<uint32_t>(kSmackerHeaderSize + 5 * n), treeSize));
    for (auto& t : trees_) readBigTree(in, t);
    overruns_ = in.overruns();
    next_ = firstFrame_;
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
}

bool SmackerMovie::nextFrame() {
    if (frame_ + 1 >= frameCount_) return false;
    size_t f = static_cast<size_t>(frame_ + 1);
    uint32_t size = sizes_[f];
    if (next_ + size > data_.size()) return false;
    ByteView frame = data_.sub(static_cast<uint32_t>(next_), size);
    // A frame that raises an error is not counted: the picture stays the
    // last good one.
    auto done = [&] {
        ++frame_;
        next_ += size;
        return true;
    };

    uint32_t pos = 0;
    if (types_[f] & 1) {
        uint32_t length = size > 0 ? frame.u8(0) * 4u : 0;
        if (length > size) throw std::runtime_error("Smacker: Palette zu lang");
        if (length == 0) return done();  // damaged: nothing marks where the audio or video would start
        pos = length;
    }
    for (int k = 1; k < 8; ++k) {
        if (!(types_[f] & (1u << k))) continue;
        if (!frame.fits(pos, 4)) throw std::runtime_error("Smacker: Tonblock abgeschnitten");
        uint32_t length = frame.u32(pos);
        if (length > size - pos) throw std::runtime_error("Smacker: Tonblock abgeschnitten");
        if (length < 4) return done();  // damaged: a length that does not cover itself
        pos += length;
    }
    if (types_[f] & 1) decodePalette(frame.sub(1, frame.u8(0) * 4u - 1));
    decodeVideo(frame.sub(pos, size - pos));
    return done();
}

void SmackerMovie::decodePalette(ByteView chunk) {
    const std::array<uint32_t, 256> old = palette_;
    auto widen = [](uint8_t c) {
        uint32_t v = c & 63u;  // a byte above 63 would overflow the 8-bit colour
        return v * 4 + v / 16;
    };
    uint32_t i = 0, p = 0;
    while (i < 256 && p < chunk.size()) {
        uint8_t b = chunk.u8(p++);
        if (b & 0x80) {
            i = std::min(256u, i + (b & 0x7Fu) + 1);
        } else if (b & 0x40) {
            if (p >= chunk.size()) break;
            uint32_t src = chunk.u8(p++);
            for (uint32_t c = (b & 0x3Fu) + 1; c > 0 && i < 256 && src < 256; --c) palette_[i++] = old[src++];
        } else {
            if (p + 2 > chunk.size()) break;
            uint32_t r = widen(b), g = widen(chunk.u8(p)), bl = widen(chunk.u8(p + 1));
            p += 2;
            palette_[i++] = r << 16 | g << 8 | bl;
        }
    }
}

void SmackerMovie::decodeVideo(ByteView data) {
    BitReader in(data);
    for (auto& t : trees_) t.recent = {0, 0, 0};
    SmackerBigTree& mmap = trees_[0];
    SmackerBigTree& mclr = trees_[1];
    SmackerBigTree& full = trees_[2];
    SmackerBigTree& type = trees_[3];
    const uint32_t bw = static_cast<uint32_t>(width_) / 4, bh = static_cast<uint32_t>(height_) / 4;
    const uint32_t blocks = bw * bh;
    const size_t stride = static_cast<size_t>(width_);
    uint32_t block = 0;
    while (block < blocks && !in.overrun()) {
        uint16_t t = get(type, in);
        uint32_t kind = t & 3u, index = (t >> 2) & 63u;
        uint32_t run = index <= 58 ? index + 1 : 128u << (index - 59);
        uint8_t extra = static_cast<uint8_t>(t >> 8);
        int variant = 0;  // 0 plain, 1 2x2, 2 double
        if (kind == 1 && smk4_) variant = in.bit() ? 1 : (in.bit() ? 2 : 0);
        // A run longer than the blocks left stops at the last block.
        uint32_t last = std::min(blocks, block + run);
        for (; block < last && !in.overrun(); ++block) {
            uint8_t* out = pixels_.data() + (block / bw) * 4 * stride + (block % bw) * 4;
            switch (kind) {
            case 0: {
                uint16_t c = get(mclr, in);
                uint16_t m = get(mmap, in);
                uint8_t lo = static_cast<uint8_t>(c), hi = static_cast<uint8_t>(c >> 8);
                for (int y = 0; y < 4; ++y)
                    for (int x = 0; x < 4; ++x) out[y * stride + x] = (m >> (4 * y + x)) & 1 ? hi : lo;
                break;
            }
            case 1:
                if (variant == 1) {
                    for (int y = 0; y < 4; y += 2) {
                        uint16_t a = get(full, in);
                        uint8_t l = static_cast<uint8_t>(a), h = static_cast<uint8_t>(a >> 8);
                        for (int r = y; r < y + 2; ++r) {
                            uint8_t* row = out + r * stride;
                            row[0] = row[1] = l;
                            row[2] = row[3] = h;
                        }
                    }
                } else {
                    for (int y = 0; y < 4; y += (variant == 2 ? 2 : 1)) {
                        uint16_t a = get(full, in);
                        uint16_t b = get(full, in);
                        uint8_t px[4] = {static_cast<uint8_t>(b), static_cast<uint8_t>(b >> 8),
                                         static_cast<uint8_t>(a), static_cast<uint8_t>(a >> 8)};
                        std::memcpy(out + y * stride, px, 4);
                        if (variant == 2) std::memcpy(out + (y + 1) * stride, px, 4);
                    }
                }
                break;
            case 2:
                break;
            default:
                for (int y = 0; y < 4; ++y) std::memset(out + y * stride, extra, 4);
            }
        }
    }
    overruns_ += in.overruns();
}

std::vector<SmackerMovieInfo> findSmackerMovies(ByteView pack) {
    std::vector<SmackerMovieInfo> found;
    uint64_t at = 0;
    const uint8_t* p = pack.data();
    while (pack.size() >= kSmackerHeaderSize && at <= pack.size() - kSmackerHeaderSize) {
        if (!(p[at] == 'S' && p[at + 1] == 'M' && p[at + 2] == 'K' && (p[at + 3] == '2' || p[at + 3] == '4'))) {
            ++at;
            continue;
        }
        uint32_t offset = static_cast<uint32_t>(at);
        try {
            SmackerMovie movie(pack.sub(offset, pack.size() - offset));
            found.push_back({offset, movie.byteSize(), movie.frameCount(), movie.frameMs()});
            // byteSize is at least the header, so the scan always moves on.
            at += movie.byteSize();
        } catch (const std::exception&) {
            at += 4;
        }
    }
    return found;
}

}  // namespace zorbit
