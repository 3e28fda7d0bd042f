#pragma once

#include "core/runtime/Log.h"

namespace tralune::linux_desktop {

// Diagnostics to the system log (the journal picks them up), tagged with the application id.
class SyslogSink final : public LogSink {
public:
    SyslogSink();
    ~SyslogSink() override;
    void write(const LogRecord& record) override;
};

}  // namespace tralune::linux_desktop
