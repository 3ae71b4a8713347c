// The state hash that peers of a match compare: FNV-1a over the fields of
// checksum_fields.h, each word as four little-endian bytes, a flag as a
// word, a text as its length and its bytes.

#include "engine/game/checksum_fields.h"
#include "engine/game/game.h"
#include "engine/base/fnv1a.h"

namespace zorbit {
namespace {

class Fnv1a {
public:
    void enter(const char*, size_t) {}
    void leave() {}
    void word(const char*, uint32_t v) {
        for (int i = 0; i < 4; ++i) byte(static_cast<uint8_t>(v >> (8 * i)));
    }
    void flag(const char* name, uint8_t v) { word(name, uint32_t{v}); }
    void text(const char* name, const std::string& s) {
        word(name, static_cast<uint32_t>(s.size()));
        for (char c : s) byte(static_cast<uint8_t>(c));
    }
    uint32_t value() const { return h_; }

private:
    void byte(uint8_t b) { h_ = fnv1a32(h_, b); }
    uint32_t h_ = kFnv1a32Start;
};

}  // namespace

uint32_t Game::checksum() const {
    Fnv1a h;
    visitChecksumFields(*impl_, h);
    return h.value();
}

}  // namespace zorbit
