// Any bytes as the setup's record of what it wrote: reading keeps only
// known items, the written form reads back the same, and uninstalling by
// it removes nothing but the setup's own files.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/setup/installer.h"
#include "testkit/fake_setup_system.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zorbit;
    const std::string text(reinterpret_cast<const char*>(data), size);
    InstallRecord record = parseInstallRecord(text);
    if (!(parseInstallRecord(formatInstallRecord(record)) == record)) std::abort();

    testkit::FakeSetupSystem sys;
    SetupPlaces places = setupPlaces("C:\\L", "C:\\P", "C:\\D");
    sys.createFolders(places.installDir);
    sys.createFolders("C:\\D");
    for (const char* name : {"zorbit.ini", "launcher.ini", "options.ini", "progress.ini", "savegame.txt",
                             "clayforge.exe", "MOVIEZ\\ZORBIT.FEC"})
        sys.files[places.inInstallDir(name)] = {1};
    sys.files[places.inInstallDir(installRecordFile)] = std::vector<uint8_t>(data, data + size);
    Installer installer(sys, places);
    if (!installer.uninstall("C:\\W").error.empty()) std::abort();
    for (const char* name : {"zorbit.ini", "launcher.ini", "options.ini", "progress.ini", "savegame.txt"})
        if (!sys.fileExists(places.inInstallDir(name))) std::abort();
    if (sys.fileExists(places.inInstallDir("clayforge.exe")) == record.has(SetupItem::Engine)) std::abort();
    if (sys.fileExists(places.inInstallDir("MOVIEZ\\ZORBIT.FEC")) == record.has(SetupItem::Movie)) std::abort();
    return 0;
}
