#pragma once
// Team colours: the recolouring that turns the green team's graphics into
// another team's. It works on palettes, never on pixels, so only pictures
// with their own palette can be recoloured.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/formats/palette.h"

namespace zorbit {

class GameArchives;

class TeamColours {
public:
    // Tool palettes are required; toy palettes count only as a pair.
    TeamColours(std::string name, const Palette& greenTool, const Palette& teamTool,
                const std::optional<Palette>& greenToy = std::nullopt,
                const std::optional<Palette>& teamToy = std::nullopt);

    // Reads "ZORBIT/PALETTEZ/GREENTOOL.PAL", NAME + "TOOL.PAL" and, when
    // present, "GREENTOY.PAL" with NAME + "TOY.PAL". Raises
    // "Teamfarbe: <path> fehlt" for a missing tool palette.
    static TeamColours load(const GameArchives& archives, const std::string& name);

    // Recolours the palette in place; gives the number of entries changed.
    int apply(Palette& palette) const;

    const std::string& name() const { return name_; }
    bool hasToys() const { return hasToys_; }
    const Palette& greenTool() const { return greenTool_; }
    const Palette& teamTool() const { return teamTool_; }
    const Palette& greenToy() const { return greenToy_; }
    const Palette& teamToy() const { return teamToy_; }
    // 0x00RRGGBB green colour → team colour.
    const std::map<uint32_t, uint32_t>& colourMap() const { return map_; }

private:
    std::string name_;
    Palette greenTool_, teamTool_, greenToy_, teamToy_;
    bool hasToys_ = false;
    std::map<uint32_t, uint32_t> map_;
};

}  // namespace zorbit
