#include "app/Commands.h"

#include "app/KeysCommand.h"

#include <algorithm>
#include <array>

#include "app/CaptureCommand.h"
#include "app/DefaultsCommand.h"
#include "app/TranslationCommands.h"

namespace tralune::app {

namespace {
int runVersion(std::span<char*>) {
    std::printf("Tralune %s\n", TRALUNE_VERSION);
    return kExitOk;
}

int runHelp(std::span<char*>) {
    printUsage(stdout);
    return kExitOk;
}

const std::array kCommands{
    Command{"capture", "what the text capture finds on a simulated desktop", runCapture},
    Command{"defaults",
            "read, write or delete settings (read [KEY], write KEY -TYPE VALUE…, delete KEY)",
            runDefaults},
    Command{"help", "show this help", runHelp},
    Command{"keys", "list | set PROVIDER | remove PROVIDER: the stored API keys", runKeys},
    Command{"version", "print the version", runVersion},
    Command{"capture", "what the text capture finds on a simulated desktop", runCapture},
    Command{"translate", "translate text or an image and stream the result", runTranslate},
    Command{"verify", "test a provider's key and model", runVerify},
};
}  // namespace

std::span<const Command> commands() {
    return kCommands;
}

const Command* findCommand(std::string_view name) {
    auto it = std::find_if(kCommands.begin(), kCommands.end(),
                           [&](const Command& c) { return c.name == name; });
    return it == kCommands.end() ? nullptr : &*it;
}

void printUsage(std::FILE* to) {
    std::fprintf(to, "usage: tralune              start the tray translator (needs a display)\n");
    for (const Command& c : kCommands) {
        std::fprintf(to, "       tralune %-12.*s %.*s\n", static_cast<int>(c.name.size()),
                     c.name.data(), static_cast<int>(c.synopsis.size()), c.synopsis.data());
    }
}

}  // namespace tralune::app
