#pragma once

#include <cstdio>
#include <span>

#include "core/translation/Keychain.h"

namespace tralune::app {

// `tralune keys list | set PROVIDER | remove PROVIDER` over the given keychain. `set` reads the
// key from `in`, never from the arguments.
int runKeysCommand(std::span<char*> args, Keychain& keychain, std::FILE* in, std::FILE* out,
                   std::FILE* err);

// The same over the desktop's Secret Service, with the process's standard streams.
int runKeys(std::span<char*> args);

}  // namespace tralune::app
