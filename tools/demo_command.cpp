// demo: writes the free demo game folder.

#include <filesystem>
#include <system_error>

#include "engine/base/files.h"
#include "testkit/demo/demo_folder.h"
#include "tools/tool_command.h"

namespace zorbit::tool {
namespace {

ToolCommand demo("demo", "DEST", [](const Args& a) {
    if (a.size() != 1) throw UsageError{};
    std::error_code ec;
    std::filesystem::create_directories(resolvePath(a[0]), ec);
    testkit::demo::writeDemoFolder(a[0]);
    return 0;
});

}  // namespace
}  // namespace zorbit::tool
