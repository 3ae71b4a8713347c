/*
 * Builds one team's recolouring from palettes read out of the game archives: a map from green
 * colours to team colours, taken from the two tool palettes, and an optional pair of toy palettes.
 * apply first checks whether the whole palette equals the green toy palette and, if so, copies the
 * team toy palette over it entry by entry. Otherwise it swaps each entry that is not a key colour
 * and has a map entry for its team colour.
 */
#include "engine/formats/team_colours.h"

#include <stdexcept>

#include "engine/data/rez_archive.h"

namespace zorbit {

namespace {

// Splits a 0x00RRGGBB word into its red, green and blue bytes; the top byte is dropped.
Rgb fromWord(uint32_t w) {
    return Rgb{static_cast<uint8_t>(w >> 16), static_cast<uint8_t>(w >> 8), static_cast<uint8_t>(w)};
}

std::string palettePath(const std::string& name) { return "ZORBIT/PALETTEZ/" + name + ".PAL"; }

std::optional<Palette> optionalPalette(const GameArchives& archives, const std::string& name) {
    const RezEntry* e = archives.find(palettePath(name));
    if (!e) return std::nullopt;
    return readPalette(archives.view(*e));
}

// Same lookup as optionalPalette, but an absent palette raises instead of giving nothing.
Palette requiredPalette(const GameArchives& archives, const std::string& name) {
    std::optional<Palette> p = optionalPalette(archives, name);
    if (!p) throw std::runtime_error("Teamfarbe: " + palettePath(name) + " fehlt");
    return *p;
}

}  // namespace

TeamColours::TeamColours(std::string name, const Palette& greenTool, const Palette& teamTool,
                         const std::optional<Palette>& greenToy, const std::optional<Palette>& teamToy)
    : name_(std::move(name)), greenTool_(greenTool), teamTool_(teamTool) {
    // With only one of the two toy palettes, hasToys_ stays false and apply recolours every
    // palette through the tool map.
    if (greenToy && teamToy) {
        hasToys_ = true;
        greenToy_ = *greenToy;
        teamToy_ = *teamToy;
    }
    // In index order, so that a green colour at several indices maps to the
    // team colour of its last index.
    for (size_t i = 0; i < 256; ++i)
        if (greenTool_[i] != teamTool_[i]) map_[greenTool_[i].word()] = teamTool_[i].word();
}

TeamColours TeamColours::load(const GameArchives& archives, const std::string& name) {
    Palette greenTool = requiredPalette(archives, "GREENTOOL");
    Palette teamTool = requiredPalette(archives, name + "TOOL");
    std::optional<Palette> greenToy = optionalPalette(archives, "GREENTOY");
    std::optional<Palette> teamToy;
    // The team toy palette is only looked for when the green one exists, because the constructor
    // keeps toys only as a pair.
    if (greenToy) teamToy = optionalPalette(archives, name + "TOY");
    return TeamColours(name, greenTool, teamTool, greenToy, teamToy);
}

int TeamColours::apply(Palette& palette) const {
    int changed = 0;
    if (hasToys_ && palette == greenToy_) {
        // Toys are swapped wholesale, key colours included.
        for (size_t i = 0; i < 256; ++i)
            if (palette[i] != teamToy_[i]) {
                palette[i] = teamToy_[i];
                ++changed;
            }
        return changed;
    }
    // Key colours keep their value even when the map holds an entry for them.
    for (Rgb& c : palette.entries) {
        if (isKeyColour(c)) continue;
        auto it = map_.find(c.word());
        if (it == map_.end()) continue;
        c = fromWord(it->second);
        ++changed;
    }
    return changed;
}

}  // namespace zorbit
