#include "platform/linux/SyslogSink.h"

#include <syslog.h>

namespace tralune::linux_desktop {

namespace {
// openlog keeps the pointer, so the identity must outlive the sink.
const std::string kIdentity(kApplicationId);
}  // namespace

SyslogSink::SyslogSink() {
    ::openlog(kIdentity.c_str(), LOG_PID, LOG_USER);
}

SyslogSink::~SyslogSink() {
    ::closelog();
}

void SyslogSink::write(const LogRecord& r) {
    const int priority = r.level == LogLevel::error  ? LOG_ERR
                         : r.level == LogLevel::info ? LOG_INFO
                                                     : LOG_DEBUG;
    ::syslog(priority, "[%.*s] %.*s", static_cast<int>(r.category.size()), r.category.data(),
             static_cast<int>(r.message.size()), r.message.data());
}

}  // namespace tralune::linux_desktop
