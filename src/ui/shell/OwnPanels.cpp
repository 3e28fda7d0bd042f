#include "ui/shell/OwnPanels.h"

#include <QApplication>
#include <QPointer>
#include <QThread>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <vector>

#include "ui/presentation/FloatingPanel.h"

namespace tralune::ui {

namespace {

using Panels = std::vector<QPointer<QWidget>>;

Panels hideShownPanels() {
    Panels hidden;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<FloatingPanel*>(widget) && widget->isVisible()) {
            widget->hide();
            hidden.emplace_back(widget);
        }
    }
    return hidden;
}

}  // namespace

std::function<void()> hideFloatingPanels() {
    auto* app = QCoreApplication::instance();
    if (!app) return [] {};
    if (QThread::currentThread() == app->thread()) {
        auto hidden = std::make_shared<Panels>(hideShownPanels());
        return [hidden] {
            for (const auto& panel : *hidden)
                if (panel) panel->show();
        };
    }
    // 0: waiting, 1: the GUI thread is hiding, 2: the grab went ahead without waiting.
    auto state = std::make_shared<std::atomic<int>>(0);
    auto done = std::make_shared<std::promise<Panels>>();
    auto future = done->get_future();
    QMetaObject::invokeMethod(
        app,
        [done, state] {
            int waiting = 0;
            // Too late for the grab: hiding now would leave the panels hidden for good.
            done->set_value(state->compare_exchange_strong(waiting, 1) ? hideShownPanels()
                                                                       : Panels{});
        },
        Qt::QueuedConnection);
    if (future.wait_for(std::chrono::seconds(1)) != std::future_status::ready) {
        int waiting = 0;
        if (state->compare_exchange_strong(waiting, 2)) return [] {};
        future.wait();  // the GUI thread is hiding them right now
    }
    auto hidden = std::make_shared<Panels>(future.get());
    return [app, hidden] {
        QMetaObject::invokeMethod(
            app,
            [hidden] {
                for (const auto& panel : *hidden)
                    if (panel) panel->show();
            },
            Qt::QueuedConnection);
    };
}

}  // namespace tralune::ui
