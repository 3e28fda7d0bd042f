#pragma once

#include <QObject>
#include <memory>

class QSystemTrayIcon;
class QMenu;

namespace tralune::ui {

// The resident presence in the system tray: an icon with a menu. Without a tray host the
// agent keeps running without an icon.
class TrayAgent final : public QObject {
    Q_OBJECT
public:
    explicit TrayAgent(QObject* parent = nullptr);
    ~TrayAgent() override;

    bool hasIcon() const { return icon_ != nullptr; }

signals:
    void quitRequested();

private:
    std::unique_ptr<QMenu> menu_;
    QSystemTrayIcon* icon_ = nullptr;
};

}  // namespace tralune::ui
