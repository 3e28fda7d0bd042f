#include "core/net/CurlHttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <thread>

#include "core/net/CurlLibrary.h"
#include "core/runtime/Log.h"
#include "core/runtime/Texts.h"

namespace tralune {

struct CurlHttpClient::Job {
    MainQueue* main = nullptr;
    std::shared_ptr<const CurlLibrary> curl;
    HttpRequest request;
    HttpHandlers handlers;  // touched on the main thread only

    std::atomic<bool> cancelled{false};
    std::atomic<bool> finished{false};
    std::mutex multiMutex;
    CURLM* multi = nullptr;  // set while the worker runs, for wake-ups
    std::thread thread;

    // Worker-thread state.
    std::chrono::steady_clock::time_point lastActivity;
    bool headSent = false;
    bool inactive = false;

    void cancel() {
        cancelled = true;
        std::lock_guard lock(multiMutex);
        if (multi) curl->multi_wakeup(multi);
    }
};

namespace {

Logger logger("network");

class CurlTransfer final : public HttpTransfer {
public:
    explicit CurlTransfer(std::shared_ptr<CurlHttpClient::Job> job) : job_(std::move(job)) {}
    ~CurlTransfer() override { cancel(); }
    void cancel() override { job_->cancel(); }

private:
    std::shared_ptr<CurlHttpClient::Job> job_;
};

using Job = CurlHttpClient::Job;
using Clock = std::chrono::steady_clock;

NetworkError networkError(NetworkError::Code code, std::string detail = {}) {
    using C = NetworkError::Code;
    std::string text;
    switch (code) {
        case C::notConnected:
            text = localized("The Internet connection appears to be offline.");
            break;
        case C::cannotFindHost:
            text = localized("A server with the specified hostname could not be found.");
            break;
        case C::cannotConnect:
            text = localized("Could not connect to the server.");
            break;
        case C::connectionLost:
            text = localized("The network connection was lost.");
            break;
        case C::timedOut:
            text = localized("The request timed out.");
            break;
        case C::secureConnection:
            text = localized("A TLS error caused the secure connection to fail.");
            break;
        case C::badURL:
            text = localized("The provider address cannot be used.");
            break;
        case C::other:
            text = localized("The network request failed.");
            break;
    }
    if (!detail.empty()) text += " (" + detail + ")";
    return NetworkError{code, std::move(text)};
}

NetworkError classify(const CurlLibrary& curl, CURLcode code, long osErrno) {
    using C = NetworkError::Code;
    switch (code) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return networkError(C::cannotFindHost);
        case CURLE_COULDNT_CONNECT:
            if (osErrno == ENETUNREACH || osErrno == EHOSTUNREACH || osErrno == ENETDOWN) {
                return networkError(C::notConnected);
            }
            return networkError(C::cannotConnect);
        case CURLE_OPERATION_TIMEDOUT:
            return networkError(C::timedOut);
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_PARTIAL_FILE:
        case CURLE_GOT_NOTHING:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM:
            return networkError(C::connectionLost);
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
            return networkError(C::secureConnection);
        case CURLE_URL_MALFORMAT:
        case CURLE_UNSUPPORTED_PROTOCOL:
            return networkError(C::badURL);
        default:
            return networkError(C::other, curl.easy_strerror(code));
    }
}

bool hasControlCharacter(std::string_view s) {
    return std::any_of(s.begin(), s.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

// Checks scheme and host before anything is sent.
std::optional<NetworkError> refuseURL(const CurlLibrary& curl, const std::string& url) {
    CURLU* parsed = curl.url();
    std::optional<NetworkError> refusal;
    char* scheme = nullptr;
    char* host = nullptr;
    if (curl.url_set(parsed, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK ||
        curl.url_get(parsed, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK ||
        curl.url_get(parsed, CURLUPART_HOST, &host, 0) != CURLUE_OK) {
        refusal = networkError(NetworkError::Code::badURL);
    } else if (std::string_view(scheme) == "http") {
        if (!isLoopbackHost(host)) {
            refusal = networkError(NetworkError::Code::badURL,
                                   "plain HTTP is allowed only to this computer");
        }
    } else if (std::string_view(scheme) != "https") {
        refusal = networkError(NetworkError::Code::badURL);
    }
    curl.free(scheme);
    curl.free(host);
    curl.url_cleanup(parsed);
    return refusal;
}

void postHead(const std::shared_ptr<Job>& keep, CURL* easy) {
    Job& job = *keep;
    if (job.headSent) return;
    job.headSent = true;
    HttpResponseHead head;
    long status = 0;
    job.curl->easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    head.status = static_cast<int>(status);
    char* type = nullptr;
    if (job.curl->easy_getinfo(easy, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type) {
        head.contentType = type;
    }
    job.main->post([keep, head = std::move(head)]() mutable {
        if (!keep->cancelled && keep->handlers.onHead) keep->handlers.onHead(std::move(head));
    });
}

struct WriteContext {
    Job* job;
    CURL* easy;
    std::shared_ptr<Job> keep;
};

size_t onWrite(char* data, size_t size, size_t count, void* user) {
    auto* ctx = static_cast<WriteContext*>(user);
    Job& job = *ctx->job;
    if (job.cancelled) return 0;
    job.lastActivity = Clock::now();
    postHead(ctx->keep, ctx->easy);
    std::string chunk(data, size * count);
    job.main->post([keep = ctx->keep, chunk = std::move(chunk)]() mutable {
        if (!keep->cancelled && keep->handlers.onData) keep->handlers.onData(std::move(chunk));
    });
    return size * count;
}

size_t onHeader(char*, size_t size, size_t count, void* user) {
    static_cast<Job*>(user)->lastActivity = Clock::now();
    return size * count;
}

bool inactiveTooLong(Job& job) {
    if (Clock::now() - job.lastActivity >= job.request.inactivityLimit) job.inactive = true;
    return job.inactive;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto& job = *static_cast<Job*>(user);
    return job.cancelled || inactiveTooLong(job) ? 1 : 0;
}

// Hands the end to the main queue; the last word of a transfer.
void finish(const std::shared_ptr<Job>& keep, std::optional<NetworkError> failure) {
    if (failure && failure->code != NetworkError::Code::timedOut) {
        logger.debug("transfer failed: " + failure->description);
    }
    keep->main->post([keep, failure = std::move(failure)]() mutable {
        if (keep->cancelled) return;
        if (auto end = std::exchange(keep->handlers.onEnd, {})) end(std::move(failure));
        keep->handlers = {};
    });
    keep->finished = true;
}

void run(const std::shared_ptr<Job>& keep) {
    Job& job = *keep;
    const CurlLibrary& curl = *job.curl;
    job.lastActivity = Clock::now();
    std::optional<NetworkError> failure = refuseURL(curl, job.request.url);
    curl_slist* headers = nullptr;
    for (const auto& [name, value] : job.request.headers) {
        if (hasControlCharacter(name) || hasControlCharacter(value)) {
            failure = networkError(NetworkError::Code::other, "invalid header");
            break;
        }
        headers = curl.slist_append(headers, (name + ": " + value).c_str());
    }
    // Keeps libcurl from waiting for "100 Continue" on larger bodies (images).
    headers = curl.slist_append(headers, "Expect:");

    CURL* easy = curl.easy_init();
    CURLM* multi = curl.multi_init();
    WriteContext ctx{&job, easy, keep};
    if (!failure) {
        curl.easy_setopt(easy, CURLOPT_URL, job.request.url.c_str());
        curl.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl.easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_2TLS));
        curl.easy_setopt(easy, CURLOPT_CUSTOMREQUEST, job.request.method.c_str());
        if (job.request.method != "GET") {
            curl.easy_setopt(easy, CURLOPT_POSTFIELDS, job.request.body.data());
            curl.easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(job.request.body.size()));
        }
        curl.easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        curl.easy_setopt(easy, CURLOPT_WRITEFUNCTION, onWrite);
        curl.easy_setopt(easy, CURLOPT_WRITEDATA, &ctx);
        curl.easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeader);
        curl.easy_setopt(easy, CURLOPT_HEADERDATA, &job);
        curl.easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl.easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, onProgress);
        curl.easy_setopt(easy, CURLOPT_XFERINFODATA, &job);
        curl.easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        curl.multi_add_handle(multi, easy);
        {
            std::lock_guard lock(job.multiMutex);
            job.multi = multi;
        }
        CURLcode result = CURLE_OK;
        for (;;) {
            int running = 0;
            if (job.cancelled) break;
            curl.multi_perform(multi, &running);
            int left = 0;
            bool done = false;
            while (CURLMsg* msg = curl.multi_info_read(multi, &left)) {
                if (msg->msg == CURLMSG_DONE) {
                    result = msg->data.result;
                    done = true;
                }
            }
            if (done || running == 0) break;
            if (job.cancelled || inactiveTooLong(job)) break;
            const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(
                job.request.inactivityLimit - (Clock::now() - job.lastActivity));
            const int wait =
                static_cast<int>(std::clamp<long long>(remaining.count() + 1, 1, 1000));
            curl.multi_poll(multi, nullptr, 0, wait, nullptr);
        }
        {
            std::lock_guard lock(job.multiMutex);
            job.multi = nullptr;
        }
        if (job.inactive) {
            failure = networkError(NetworkError::Code::timedOut);
        } else if (result != CURLE_OK) {
            long osErrno = 0;
            curl.easy_getinfo(easy, CURLINFO_OS_ERRNO, &osErrno);
            failure = classify(curl, result, osErrno);
        } else if (!job.cancelled) {
            postHead(keep, easy);
        }
        curl.multi_remove_handle(multi, easy);
    }
    curl.multi_cleanup(multi);
    curl.easy_cleanup(easy);
    curl.slist_free_all(headers);
    finish(keep, std::move(failure));
}

}  // namespace

bool isLoopbackHost(std::string_view host) {
    if (host.starts_with('[') && host.ends_with(']')) host = host.substr(1, host.size() - 2);
    if (host == "localhost" || host == "::1") return true;
    if (!host.starts_with("127.")) return false;
    int dots = 0;
    for (char c : host) {
        if (c == '.') {
            ++dots;
        } else if (c < '0' || c > '9') {
            return false;
        }
    }
    return dots == 3;
}

CurlHttpClient::CurlHttpClient(MainQueue& main, std::string librarySoname)
    : main_(main), librarySoname_(std::move(librarySoname)) {}

CurlHttpClient::~CurlHttpClient() {
    std::vector<std::shared_ptr<Job>> jobs;
    {
        std::lock_guard lock(mutex_);
        jobs.swap(jobs_);
    }
    for (auto& job : jobs) {
        job->cancel();
        if (job->thread.joinable()) job->thread.join();
    }
}

void CurlHttpClient::reapFinished() {
    std::lock_guard lock(mutex_);
    std::erase_if(jobs_, [](const std::shared_ptr<Job>& job) {
        if (!job->finished) return false;
        if (job->thread.joinable()) job->thread.join();
        return true;
    });
}

std::unique_ptr<HttpTransfer> CurlHttpClient::send(HttpRequest request, HttpHandlers handlers) {
    reapFinished();
    auto job = std::make_shared<Job>();
    job->main = &main_;
    job->request = std::move(request);
    job->handlers = std::move(handlers);
    std::string error;
    job->curl = CurlLibrary::shared(librarySoname_, error);
    if (!job->curl) {
        logger.error(error);
        finish(job, networkError(NetworkError::Code::other, error));
        return std::make_unique<CurlTransfer>(job);
    }
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(job);
        job->thread = std::thread([job] { run(job); });
    }
    return std::make_unique<CurlTransfer>(job);
}

}  // namespace tralune
