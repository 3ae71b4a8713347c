#pragma once
// What the bare tile numbers of a main plane mean in one game area: names,
// the attribute words A and B, and what a changeable tile turns into.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zorbit {

struct WwdLevel;

struct TileAttributes {
    uint32_t a = 0, b = 0;
    bool operator==(const TileAttributes&) const = default;
};

// Texts that go with a tile change; "{area}" already replaced.
struct TileChangeTexts {
    std::string animation, imageSet, sound;
    bool operator==(const TileChangeTexts&) const = default;
};

constexpr int32_t kTileCount = 329;  // table tile numbers are 1..329

// Area 1..8 from the level's image directory, else from image set
// directory 1; raises "Level ohne Gebietsnummer (...)" when neither names one.
int areaOfLevel(const WwdLevel& level);

// The attribute of a name in the attribute table; (0, 0) for other names.
TileAttributes attributesOfName(const std::string& name);

class TileRules {
public:
    // Raises "Kachelregeln: Gebiet N gibt es nicht (1..8)" outside 1..8.
    explicit TileRules(int area);

    int area() const { return area_; }
    // 1..329: the table; 0 and 330..100000: (0, 0); anything above 100000
    // read as unsigned (every negative number too): the attributes of DEATH.
    TileAttributes attributes(int32_t tile) const {
        uint32_t u = static_cast<uint32_t>(tile);
        if (u - 1 < static_cast<uint32_t>(kTileCount)) return attributes_[u - 1];
        return u > 100000 ? death_ : TileAttributes{};
    }
    // 1..329: the table; above 100000 as unsigned: "DEATH"; else "".
    const std::string& name(int32_t tile) const;
    // The smallest tile number named so, or -1.
    int32_t firstTileNamed(const std::string& name) const;
    // The tile number t turns into (t itself when its name has no change
    // row); texts, when given, receive the row's texts (empty without a row).
    int32_t change(int32_t tile, TileChangeTexts* texts = nullptr) const;

private:
    int area_;
    std::vector<std::string> names_;
    std::vector<TileAttributes> attributes_;
    std::vector<int16_t> changeRow_;  // per tile: index into the change table, or -1
    TileAttributes death_;
};

}  // namespace zorbit
