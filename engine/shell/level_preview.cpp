// The developer's level preview: one level with free scrolling, its objects
// animated, optionally the grunts of its start points or a gallery of
// grunts, and a screenshot.

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>

#include "engine/anim/grunt_graphics.h"
#include "engine/audio/music_player.h"
#include "engine/audio/sound_output.h"
#include "engine/anim/image_cache.h"
#include "engine/game/item_tables.h"
#include "engine/level/wwd.h"
#include "engine/platform/clock.h"
#include "engine/platform/frame_input.h"
#include "engine/platform/game_window.h"
#include "engine/platform/headless_window.h"
#include "engine/render/camera.h"
#include "engine/render/level_view.h"
#include "engine/render/level_view_report.h"
#include "engine/base/log.h"
#include "engine/base/run_flags.h"
#include "engine/shell/program_modes.h"

namespace zorbit {

namespace {

// Start points may lie anywhere a level file puts them; a grunt is kept
// within the camera's reach so that its sprites' offsets stay 32-bit.
int32_t tileCentre(int32_t pixel) {
    int64_t tile = pixel >= 0 ? pixel / 32 : -((-int64_t(pixel) + 31) / 32);
    return withinCameraReach(tile * 32 + 16);
}

// The grunts of the level's start points, standing at the centre of their
// tile with the tool and colour their start point gives them.
std::vector<GruntView> startPointGrunts(const WwdLevel& level) {
    std::vector<GruntView> out;
    int32_t id = 0;
    for (const WwdObject& o : level.mainPlane().objects) {
        if (o.logic != "GruntStartingPoint") continue;
        GruntView g;
        g.id = ++id;
        std::string kind = aiKindName(o.value2);
        std::string tool = fixedToolOfAiKind(kind);
        if (tool.empty()) tool = toolName(o.value3);
        g.animationSet = tool.empty() ? "NORMAL" : tool;
        g.colour = kind.empty() && o.value5 > 0 ? teamColourName(o.value5) : gruntColourName(o.value2);
        g.x = tileCentre(o.x);
        g.y = tileCentre(o.y);
        out.push_back(g);
    }
    return out;
}

}  // namespace

int runLevelPreview(const LaunchOptions& o, const GameArchives& archives) {
    std::string path = locateLevel(archives, o.level.empty() ? "1" : o.level);
    ByteView bytes = archives.read(path);
    WwdLevel level = loadWwd(bytes.data(), bytes.size());
    logMessage("Level %s: \"%s\", %zu Ebenen, Start %d/%d", path.c_str(), level.name.c_str(), level.planes.size(),
               level.startX, level.startY);

    const int32_t width = o.width, height = o.height;
    int32_t cameraX = o.camSet ? withinCameraReach(o.camX) : centredCamera(level.startX, width);
    int32_t cameraY = o.camSet ? withinCameraReach(o.camY) : centredCamera(level.startY, height);

    ImageCache cache(archives);
    LevelView view(cache, level);
    std::vector<GruntView> grunts;
    if (o.grunts) grunts = startPointGrunts(level);
    if (o.gruntGallery) {
        std::vector<GruntView> gallery = gruntGallery(cameraX, cameraY);
        grunts.insert(grunts.end(), gallery.begin(), gallery.end());
    }
    logLevelViewReport(view, grunts.size());

    Surface surface(width, height);
    const bool background = isBackgroundRun();
    const int32_t clientWidth = scaledClientSide(width, o.scale), clientHeight = scaledClientSide(height, o.scale);
    std::unique_ptr<GameWindow> window =
        o.headless ? std::make_unique<HeadlessWindow>(clientWidth, clientHeight, background)
                   : createGameWindow("Zorbit (clayforge)", clientWidth, clientHeight, background);
    window->setEscCloses(true);
    // The previewed sound loops, so that ambience can be judged; audio
    // failures only cost the sound.
    // The sound output goes first: it may be playing the music's stream.
    std::unique_ptr<MusicPlayer> music;
    std::unique_ptr<SoundOutput> sound;
    if (!o.soundName.empty()) {
        try {
            sound = std::make_unique<SoundOutput>(&archives, nullptr, 22050);
        } catch (const std::exception& e) {
            logMessage("%s", e.what());
        }
        if (!sound || sound->play(o.soundName, 1.0f, true, 0.0f) == 0)
            logMessage("Ton %s nicht spielbar", o.soundName.c_str());
    }
    if (!o.musicName.empty()) {
        try {
            music = std::make_unique<MusicPlayer>(&archives, kMidiMapper);
        } catch (const std::exception& e) {
            logMessage("%s", e.what());
        }
        if (!music || !music->play(o.musicName, true)) logMessage("Musik %s nicht spielbar", o.musicName.c_str());
        // A synthesizer is heard through a sound output's stream.
        if (music && music->stream()) {
            try {
                if (!sound) sound = std::make_unique<SoundOutput>(&archives, nullptr, 22050);
                sound->setStreamSource(music->stream());
            } catch (const std::exception& e) {
                logMessage("%s", e.what());
            }
        }
    }

    // Without a screen the preview runs on a clock of its own, 20 ms a frame,
    // so that it ends at once and its pictures do not depend on the machine.
    const bool virtualTime = dynamic_cast<HeadlessWindow*>(window.get()) != nullptr;
    std::unique_ptr<Clock> clock = createSystemClock();
    const double start = clock->seconds();
    double t = 0, previousT = 0;
    uint32_t frame = 0;
    const CameraRange rangeX = previewCameraRange(view.stats().mainWidth, width);
    const CameraRange rangeY = previewCameraRange(view.stats().mainHeight, height);

    while (window->pumpMessages()) {
        t = virtualTime ? 0.02 * frame++ : clock->seconds() - start;
        RawInput& in = window->input();
        double distance = std::min(0.1, t - previousT) * 400.0;
        previousT = t;
        const int32_t edge = scaledClientSide(8, o.scale);
        bool pointerEdges = o.shotPath.empty() && in.mouseSeen && window->isForeground();
        int32_t step = static_cast<int32_t>(distance);
        if (in.down(vk::left) || in.down('A') || (pointerEdges && in.mouseX < edge)) cameraX -= step;
        if (in.down(vk::right) || in.down('D') || (pointerEdges && in.mouseX >= window->clientWidth() - edge)) cameraX += step;
        if (in.down(vk::up) || in.down('W') || (pointerEdges && in.mouseY < edge)) cameraY -= step;
        if (in.down(vk::down) || in.down('S') || (pointerEdges && in.mouseY >= window->clientHeight() - edge)) cameraY += step;
        cameraX = rangeX.limit(cameraX);
        cameraY = rangeY.limit(cameraY);

        uint32_t ms = static_cast<uint32_t>(t * 1000.0);
        for (size_t i = 0; i < grunts.size(); ++i) grunts[i].timeInActivity = int64_t(ms) + 350 * int64_t(i);
        surface.fill(0);
        view.draw(surface, cameraX, cameraY, ms, grunts);
        window->present(surface, 0, 0, 0, 0);

        if (!o.shotPath.empty() && t >= o.shotAt) {
            if (saveScreenshot(surface, o.shotPath))
                logMessage("Bild gespeichert: %s (Kamera %d/%d)", o.shotPath.c_str(), cameraX, cameraY);
            if (!(o.quitAfter > 0)) break;
        }
        if (o.quitAfter > 0 && t > o.quitAfter) break;
        if (!virtualTime) clock->sleepMilliseconds(10);
    }
    return 0;
}

}  // namespace zorbit
