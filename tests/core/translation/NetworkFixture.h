#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

#include "StandinServer.h"
#include "core/net/CurlHttpClient.h"
#include "core/runtime/VirtualMainQueue.h"

namespace tralune::testing {

// A virtual main queue fed by the real curl client, talking to an in-process stand-in.
class NetworkTest : public ::testing::Test {
protected:
    // Runs hand-backs from the network until `done` holds; false after `limit` of real time.
    bool runUntil(const std::function<bool()>& done,
                  std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        const auto until = std::chrono::steady_clock::now() + limit;
        main.runUntilIdle();
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            main.waitForPost(std::chrono::milliseconds(50));
            main.runUntilIdle();
        }
        return true;
    }

    VirtualMainQueue main;
    standin::StandinServer server;
    CurlHttpClient client{main};
};

}  // namespace tralune::testing
