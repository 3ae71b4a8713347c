// Any bytes as a test script: parsing either fails or gives steps in time
// order with the arguments their commands allow; running them to the end
// takes at most five logic steps per script step at its time, and no step
// gives more than one thing besides the pointer.

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "engine/play/script.h"

using zorbit::ScriptKind;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<zorbit::ScriptStep> steps;
    try {
        steps = zorbit::parseScript(text);
    } catch (const std::exception& e) {
        if (std::string(e.what()).rfind("Skriptschritt ", 0) != 0) std::abort();
        return 0;
    }
    for (size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].time < 0 || (i > 0 && steps[i].time < steps[i - 1].time)) std::abort();
        if (steps[i].kind == ScriptKind::grunt && steps[i].args[0] < 1) std::abort();
        if (steps[i].text.find_first_of(" ,;\t\r\n\v\f") != std::string::npos) std::abort();
    }

    // Every other target is found, at a point taken from the step.
    uint32_t asked = 0;
    zorbit::ScriptLocator locate = [&](const zorbit::ScriptStep& s) -> std::optional<std::pair<int32_t, int32_t>> {
        if (++asked % 2) return std::nullopt;
        return std::make_pair(s.args[0], s.args[1]);
    };
    zorbit::ScriptRunner runner(steps);
    for (size_t i = 0; i < steps.size();) {
        // All steps due at this time, then five logic steps for each of them.
        size_t due = i;
        while (due < steps.size() && steps[due].time == steps[i].time) ++due;
        for (size_t n = 0; n < 5 * (due - i); ++n) {
            zorbit::ScriptOutput out = runner.step(steps[i].time, locate);
            size_t things = out.keys.size() + out.screenshots.size() + out.actions.size() + out.camera + out.quit;
            if (things > 1) std::abort();
        }
        i = due;
    }
    if (!runner.finished()) std::abort();
    return 0;
}
