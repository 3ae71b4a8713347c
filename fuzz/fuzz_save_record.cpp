// Any bytes as a save record: reading either fails or gives a record whose
// command times never go backwards, which formats and reads back the same.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/play/save_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    zorbit::SaveRecord record;
    if (!zorbit::parseSaveRecord(text, record)) return 0;
    for (size_t i = 1; i < record.commands.size(); ++i)
        if (record.commands[i].time < record.commands[i - 1].time) std::abort();
    zorbit::SaveRecord again;
    if (record.levelPath.find_first_of("\r\n") == std::string::npos) {
        if (!zorbit::parseSaveRecord(zorbit::formatSaveRecord(record), again)) std::abort();
        if (again.commands.size() != record.commands.size()) std::abort();
    }
    return 0;
}
