/*
 * Registers "install_record" seeds. They are the formatted record of every SetupItem, the
 * formatted record of Launcher and Movie only, and a hand-written foreign record with a
 * parent-relative path and a CRLF-ended last line.
 */
#include "engine/setup/install_record.h"
#include "fuzz/seeds/seed_registry.h"

namespace zorbit::fuzzseeds {
namespace {

SeedSet installRecord("install_record", [] {
    Seeds s;
    auto text = [](const std::string& t) { return std::vector<uint8_t>(t.begin(), t.end()); };
    InstallRecord all;
    // Runs over 0 .. Count - 1, so every SetupItem declared before Count is added.
    for (int i = 0; i < static_cast<int>(SetupItem::Count); ++i) all.add(static_cast<SetupItem>(i));
    s.push_back({"all", text(formatInstallRecord(all))});
    InstallRecord some;
    some.add(SetupItem::Launcher);
    some.add(SetupItem::Movie);
    s.push_back({"some", text(formatInstallRecord(some))});
    s.push_back({"foreign", text("clayforge setup record 1\nzorbit.ini\n..\\options.ini\nclayforge.exe\r\n")});
    return s;
});

}  // namespace
}  // namespace zorbit::fuzzseeds
