#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/platform/HttpClient.h"
#include "core/runtime/MainQueue.h"

namespace tralune {

// The real HTTP client on libcurl: TLS verification on, HTTP/2 where the server offers it,
// HTTP/1.1 otherwise. Each transfer runs on a worker thread of its own; chunks and the end are
// handed to the main queue. Plain HTTP is refused unless the host is a loopback address.
class CurlHttpClient final : public HttpClient {
public:
    // libcurl is opened at the first request; `librarySoname` names another build of it.
    explicit CurlHttpClient(MainQueue& main, std::string librarySoname = "libcurl.so.4");
    // Cancels every running transfer and waits for its worker to stop.
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    std::unique_ptr<HttpTransfer> send(HttpRequest request, HttpHandlers handlers) override;

    struct Job;

private:
    void reapFinished();

    MainQueue& main_;
    std::string librarySoname_;
    std::mutex mutex_;
    std::vector<std::shared_ptr<Job>> jobs_;
};

// True for "localhost", 127.0.0.0/8 and ::1.
bool isLoopbackHost(std::string_view host);

}  // namespace tralune
