// tralune-standin: a loopback stand-in for the translation providers, for demos and
// end-to-end tests. Point Tralune at it with TRALUNE_API_URL=http://127.0.0.1:<port>.
#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string_view>

#include "StandinServer.h"

namespace {
volatile std::sig_atomic_t stopRequested = 0;
void onSignal(int) {
    stopRequested = 1;
}

int usage() {
    std::fprintf(stderr,
                 "usage: tralune-standin [--port N] [--pace MS] [--script FILE.json]\n"
                 "  Serves streamed Responses answers on 127.0.0.1. Scripted replies (a JSON\n"
                 "  array) are used first, in order; then every request gets a made-up\n"
                 "  translation streamed word by word, one word every MS milliseconds.\n");
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    int port = 8089;
    int pace = 80;
    std::string script;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (i + 1 >= argc) return usage();
        if (arg == "--port") {
            port = std::atoi(argv[++i]);
        } else if (arg == "--pace") {
            pace = std::atoi(argv[++i]);
        } else if (arg == "--script") {
            script = argv[++i];
        } else {
            return usage();
        }
    }
    if (port < 0 || port > 65535 || pace < 0) return usage();
    try {
        tralune::standin::StandinServer server(static_cast<std::uint16_t>(port));
        if (!script.empty()) {
            std::ifstream in(script);
            auto json = nlohmann::json::parse(in, nullptr, false);
            if (!json.is_array()) {
                std::fprintf(stderr, "tralune-standin: %s is not a JSON array of replies\n",
                             script.c_str());
                return 2;
            }
            for (auto& reply : tralune::standin::repliesFromScript(json)) server.enqueue(reply);
        }
        server.setFallback([pace](const tralune::standin::RecordedRequest& r) {
            return tralune::standin::demoReply(r, std::chrono::milliseconds(pace));
        });
        std::signal(SIGINT, onSignal);
        std::signal(SIGTERM, onSignal);
        std::printf("tralune-standin listening on %s\n", server.baseURL().c_str());
        std::fflush(stdout);
        while (!stopRequested) pause();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tralune-standin: %s\n", e.what());
        return 1;
    }
    return 0;
}
