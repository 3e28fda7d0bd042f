#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/sim/desktop/DesktopModel.h"

namespace tralune::sim {

// A fixture that cannot describe a desktop; the message says where and why.
class FixtureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Fills an empty model from a desktop fixture (the format is in docs/capture.md).
void loadDesktop(DesktopModel& model, const nlohmann::json& fixture);
nlohmann::json readFixtureFile(const std::filesystem::path& path);
// A fixture shipped with the simulated desktop, e.g. fixturePath("desktop/editor.json").
std::filesystem::path fixturePath(const std::string& name);

}  // namespace tralune::sim
