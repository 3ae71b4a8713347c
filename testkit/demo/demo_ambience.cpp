// The ambience level: a long meadow with sound sources in its pond and its
// river, wind and birds everywhere, and a windmill whose frames creak.

#include "testkit/ani_writer.h"
#include "testkit/demo/demo_art.h"
#include "testkit/demo/demo_play.h"
#include "testkit/demo/demo_sounds.h"
#include "testkit/demo/demo_synth.h"
#include "testkit/wwd_writer.h"

namespace zorbit::testkit::demo {

namespace {

std::vector<uint8_t> ambientSound(const std::string& name) {
    if (name == "WIND" || name == "RIVER") {
        // Steady noise; the wind swells and falls once per loop, so the joins stay smooth.
        Sound s(11025, name == "WIND" ? 7 : 9);
        if (name == "WIND") s.steadyNoise(1200, 0.5, 0.93, true);
        else s.steadyNoise(1000, 0.4, 0.6, false);
        return s.wav(8);
    }
    if (name == "FROGS") {
        Sound s(11025, 10);
        s.tone(260, 200, 90, 0.7, Wave::Buzz).rest(60).tone(240, 180, 110, 0.7, Wave::Buzz);
        return s.wav(8);
    }
    // BIRDS: three quick twitters.
    Sound s(22050, 11);
    for (int i = 0; i < 3; ++i) s.tone(2600 + 300 * i, 3600 + 200 * i, 70, 0.5).rest(50);
    return s.wav(8);
}

// A long meadow between a frog pond (left) and a river (right), a windmill
// in the middle: scroll along it to hear the sources come and go.
const LevelText kAmbience = {kDemoAmbienceLevel, "Demo 9: Sounds of the Meadow",
                             {"############################################",
                              "#.......,,,...........................~~~..#",
                              "#.S..~~~~.........,,.................~~~...#",
                              "#.P..~~~~..............h.............===.W.#",
                              "#.S..~~~~............................~~~...#",
                              "#......,,,.........,,,...............~~~.E.#",
                              "#....................................~~~...#",
                              "############################################"}};

WwdObject sourceObject(const char* animation, int32_t volume, WwdRect area, WwdRect timing) {
    WwdObject o;
    o.logic = "GlobalAmbientSound";
    o.name = "GlobalAmbientSound";
    o.animation = animation;
    o.value4 = volume;  // per cent of a fifth: 500 is full volume
    o.extra1 = area.left;
    o.extra2 = area.top;
    o.extra3 = area.right;
    o.extra4 = area.bottom;
    o.rect1 = timing;  // on min, on max, off min, off max; off min 0 loops
    return o;
}

WwdLevel ambienceLevel() {
    WwdLevel level = buildDemoLevel(kAmbience);
    std::vector<WwdObject>& objects = level.planes[1].objects;
    const WwdRect everywhere{0, 0, 0, 0};
    const WwdRect loops{0, 0, 0, 0};
    std::vector<WwdObject> added = {
        sourceObject("LEVEL_AMBIENT_WIND", 150, everywhere, loops),
        // Without the "LEVEL_" prefix the name still points into the area's folder.
        sourceObject("AMBIENT_RIVER", 400, WwdRect{960, -256, 1408, 768}, loops),
        sourceObject("LEVEL_AMBIENT_FROGS", 500, WwdRect{0, -256, 480, 768}, WwdRect{300, 700, 1500, 4000}),
        sourceObject("LEVEL_AMBIENT_BIRDS", 250, everywhere, WwdRect{200, 400, 3000, 7000}),
        sourceObject("LEVEL_AMBIENT_OWL", 300, everywhere, WwdRect{0, 0, 6000, 9000}),  // its sound is missing
        sourceObject("LEVEL_AMBIENT_AREA1LOOP", 500, everywhere, loops),  // a name of this form makes no source
    };
    WwdObject mill;
    mill.logic = mill.name = "EyeCandyAni";
    mill.imageSet = mill.animation = "LEVEL_WINDMILL";
    mill.x = 20 * 32 + 16;
    mill.y = 1 * 32 + 24;
    mill.z = 1000;
    added.push_back(mill);
    for (WwdObject& o : added) {
        o.id = static_cast<int32_t>(objects.size() + 1);
        objects.push_back(o);
    }
    return level;
}

// The windmill turns in four pictures; two of them creak, one of those may squeak instead.
void addWindmill(RezWriter& rez, SoundFiles& sounds) {
    for (int n = 1; n <= 4; ++n) {
        Canvas c(48, 64);
        c.triangle(14, 63, 34, 63, 24, 22, kWood + 3);
        c.rect(21, 50, 6, 13, kWood + 1);
        const int dx[4] = {0, 14, 20, 14}, dy[4] = {20, 14, 0, -14};
        const int k = n - 1;
        const int ax = dx[k % 4], ay = dy[k % 4];
        c.line(24 - ax, 20 - ay, 24 + ax, 20 + ay, kGreyLight);
        c.line(24 + ay, 20 - ax, 24 - ay, 20 + ax, kGreyLight);
        c.line(25 - ax, 20 - ay, 25 + ax, 20 + ay, kWhite);
        c.line(25 + ay, 20 - ax, 25 - ay, 20 + ax, kWhite);
        c.disc(24, 20, 3, kRed + 4);
        c.outline(kBlack);
        rez.add(framePath("AREA1/IMAGEZ/WINDMILL", n), c.pid(24, 40));
    }
    std::vector<AniFrame> frames;
    for (int n = 1; n <= 4; ++n) {
        AniFrame f;
        f.picture = static_cast<uint16_t>(n);
        f.duration = 300;
        if (n == 1) f.event = "LEVEL_WINDMILL_CREAK";
        if (n == 3) f.event = "LEVEL_WINDMILL_CREAK LEVEL_WINDMILL_SQUEAK TURN";
        if (!f.event.empty()) f.flags = kAniFrameHasEvent;
        frames.push_back(f);
    }
    rez.add("AREA1/ANIZ/WINDMILL.ANI", writeAni("WINDMILL", frames));
    Sound creak(11025, 12);
    creak.tone(340, 260, 220, 0.5, Wave::Buzz);
    sounds["AREA1/SOUNDZ/WINDMILL/CREAK.WAV"] = creak.wav(8);
}

}  // namespace

std::vector<uint8_t> demoAmbienceLevelFile() { return writeWwd(ambienceLevel()); }

void addAmbience(RezWriter& rez, SoundFiles& files) {
    for (const char* name : {"WIND", "RIVER", "FROGS", "BIRDS"})
        files[std::string("AREA1/SOUNDZ/AMBIENT/") + name + ".WAV"] = ambientSound(name);
    addWindmill(rez, files);
    rez.add(kDemoAmbienceLevel, demoAmbienceLevelFile());
}

}  // namespace zorbit::testkit::demo
