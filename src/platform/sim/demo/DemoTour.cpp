#include "platform/sim/demo/DemoTour.h"

#include <cstdio>

#include "core/input/KeyCodes.h"
#include "core/input/Shortcut.h"
#include "platform/sim/SimulatedInput.h"

namespace tralune::sim {

DemoTour::DemoTour(MainQueue& main, std::vector<DemoStep> steps)
    : main_(main), steps_(std::move(steps)) {}

std::string DemoTour::numbered(std::size_t number, const std::string& name) {
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%02zu-", number);
    return prefix + name;
}

std::vector<std::string> DemoTour::shotNames() const {
    std::vector<std::string> names;
    for (const auto& step : steps_) {
        if (!step.shot.empty()) names.push_back(numbered(names.size() + 1, step.shot));
    }
    return names;
}

void DemoTour::start(Snapshot snapshot, std::function<void()> finished) {
    snapshot_ = std::move(snapshot);
    finished_ = std::move(finished);
    next_ = 0;
    shots_ = 0;
    done_ = false;
    timer_ = main_.postAfter(Duration::zero(), [this] { runStep(); });
}

void DemoTour::runStep() {
    if (next_ == steps_.size()) {
        done_ = true;
        if (finished_) finished_();
        return;
    }
    DemoStep& step = steps_[next_++];
    if (step.action) step.action();
    timer_ = main_.postAfter(step.wait, [this, &step] { finishStep(step, Duration::zero()); });
}

void DemoTour::finishStep(const DemoStep& step, Duration waited) {
    if (step.ready && !step.ready() && waited < kReadyLimit) {
        timer_ = main_.postAfter(kReadyPoll,
                                 [this, &step, waited] { finishStep(step, waited + kReadyPoll); });
        return;
    }
    if (!step.shot.empty() && snapshot_) snapshot_(numbered(++shots_, step.shot));
    runStep();
}

std::vector<DemoStep> demoTourSteps(SimulatedInput& input, const DemoTargets& targets,
                                    const DemoProbes& probes, Duration firstPiece,
                                    Duration streamed, std::function<void()> openStatusMenu,
                                    std::function<void()> closeStatusMenu) {
    using M = Shortcut::Modifiers;
    const Duration hold = milliseconds(static_cast<std::int64_t>(targets.holdDelay * 1000));
    // The popup's fade-in and the capture both take a moment after the hold fires.
    const Duration settle = milliseconds(450);
    const Duration translated = firstPiece + streamed + milliseconds(600);
    return {
        {"sample-document", [&input, targets] { input.moveTo(targets.away); }, milliseconds(800)},
        {"popup-skeleton",
         [&input, targets] {
             input.moveTo(targets.paragraph);
             input.pressModifier(M::control);
             input.pressModifier(M::command);
         },
         hold + settle, probes.popupShown},
        {"popup-translated", nullptr, translated - settle, probes.translationDone},
        // The popup stays after the keys go up; Tab asks for the next target language.
        {"", [&input] { input.releaseAllModifiers(); }, milliseconds(150)},
        {"next-language", [&input] { input.typeKey(keys::tab); }, translated,
         probes.translationDone},
        {"copied",
         [&input] {
             input.pressModifier(M::command);
             input.typeKey(keys::c);
             input.releaseAllModifiers();
         },
         milliseconds(250)},
        {"closed", [&input] { input.typeKey(keys::escape); }, milliseconds(700)},
        {"region-overlay",
         [&input, targets] {
             input.moveTo(targets.image);
             input.pressModifier(M::option);
             input.pressModifier(M::command);
         },
         hold + settle, probes.regionShown},
        {"", [&input] { input.releaseAllModifiers(); }, milliseconds(150)},
        {"image-translation", [&input] { input.typeKey(keys::returnKey); }, translated,
         [probes] { return probes.popupShown() && probes.translationDone(); }},
        {"",
         [&input, targets] {
             input.typeKey(keys::escape);
             input.moveTo(targets.away);
         },
         milliseconds(500)},
        {"status-menu", openStatusMenu, milliseconds(700)},
        {"", closeStatusMenu, milliseconds(100)},
    };
}

}  // namespace tralune::sim
