#include "app/CaptureCommand.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "core/capture/TextCapture.h"
#include "platform/sim/desktop/SimDesktop.h"

namespace tralune::app {
namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: tralune capture FIXTURE (ELEMENT-ID | X Y) [--exclude BUNDLE-ID]...\n"
                 "  FIXTURE is a desktop fixture file or the name of a shipped one (editor.json);\n"
                 "  X Y are top-left-origin points, as in the fixture.\n");
    return kExitUsage;
}

bool parseNumber(const char* s, double& out) {
    char* end = nullptr;
    out = std::strtod(s, &end);
    return end && end != s && *end == '\0';
}

}  // namespace

int runCapture(std::span<char*> args) {
    std::vector<std::string> positional;
    std::set<std::string, std::less<>> excluded;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string a = args[i];
        if (a == "--exclude") {
            if (++i == args.size()) return usage();
            excluded.insert(args[i]);
        } else {
            positional.push_back(a);
        }
    }
    if (positional.size() != 2 && positional.size() != 3) return usage();

    std::filesystem::path path = positional[0];
    if (!std::filesystem::exists(path)) path = sim::fixturePath("desktop/" + positional[0]);
    try {
        auto desktop = sim::SimDesktop::fromFile(path);
        Point at;
        if (positional.size() == 3) {
            if (!parseNumber(positional[1].c_str(), at.x) ||
                !parseNumber(positional[2].c_str(), at.y))
                return usage();
        } else {
            at = desktop->centerOf(positional[1]);
        }
        TextCapture capture(desktop->ports());
        auto result = capture.capture(desktop->toBottomLeft(at), desktop->context(excluded));
        auto counts = desktop->counts();
        std::printf("%s\n", result.description().c_str());
        std::printf(
            "calls into applications: %d, waited: %lld ms\n", counts.crossProcessCalls(),
            static_cast<long long>(
                std::chrono::duration_cast<std::chrono::milliseconds>(desktop->now()).count()));
        return kExitOk;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tralune capture: %s\n", e.what());
        return kExitFailure;
    }
}

}  // namespace tralune::app
