#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace tralune::standin {

// A request as the stand-in received it. Header names are lower-cased.
struct RecordedRequest {
    std::string method;
    std::string path;
    std::map<std::string, std::string> headers;
    std::string body;

    bool hasHeader(const std::string& name) const { return headers.contains(name); }
    std::string header(const std::string& name) const;
    // The body as JSON (discarded when it is not JSON).
    nlohmann::json json() const;
};

// One scripted answer. Event-stream replies go out with chunked encoding, one chunk per step,
// so that a drop is seen by the client as a broken transfer; other replies carry a length.
class Reply {
public:
    // An event stream: "text/event-stream", status 200, no events yet.
    static Reply events();
    // created, one output-text delta per piece, completed.
    static Reply text(const std::vector<std::string>& pieces);
    // A JSON error body {"error": {...}} with the given fields (empty ones left out).
    static Reply errorBody(int status, const std::string& message, const std::string& type = {},
                           const nlohmann::json& code = nullptr);
    // Any status with a body as given.
    static Reply body(int status, std::string contentType, std::string body);

    Reply& event(const nlohmann::json& data, bool withEventLine = true);
    Reply& created();
    Reply& delta(const std::string& piece);
    Reply& completed();
    Reply& raw(std::string bytes);  // written as is
    Reply& pause(std::chrono::milliseconds duration);
    Reply& drop();   // closes the connection without ending the body
    Reply& stall();  // sends nothing more until the client leaves or the server stops

    struct Step {
        enum class Kind { send, pause, drop, stall };
        Kind kind;
        std::string bytes;
        std::chrono::milliseconds duration{0};
    };
    int status = 200;
    std::string contentType = "text/event-stream";
    std::vector<Step> steps;
    bool streamed = true;
};

// A loopback HTTP/1.1 server speaking the streamed Responses protocol as the tests script it.
// Each request takes the next queued reply, or the fallback's answer when none is queued.
class StandinServer {
public:
    using Fallback = std::function<Reply(const RecordedRequest&)>;

    // Port 0 picks a free port.
    explicit StandinServer(std::uint16_t port = 0, std::string bindAddress = "127.0.0.1");
    ~StandinServer();
    StandinServer(const StandinServer&) = delete;
    StandinServer& operator=(const StandinServer&) = delete;

    std::uint16_t port() const { return port_; }
    // "http://127.0.0.1:<port>"
    std::string baseURL() const;

    void enqueue(Reply reply);
    void setFallback(Fallback fallback);

    std::vector<RecordedRequest> requests() const;
    // Blocks until `count` requests arrived or the timeout passed.
    bool waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const;
    // Blocks until `count` clients left while their reply was still paused or stalled.
    bool waitForAbandoned(std::size_t count, std::chrono::milliseconds timeout) const;

private:
    void acceptLoop();
    void serve(int fd);
    bool waitOnClient(int fd, std::chrono::milliseconds duration);  // false: client left

    int listenFd_ = -1;
    std::uint16_t port_ = 0;
    std::string address_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::deque<Reply> queue_;
    Fallback fallback_;
    std::vector<RecordedRequest> requests_;
    std::size_t abandoned_ = 0;
    bool stopping_ = false;
    std::thread acceptThread_;
    std::vector<std::thread> connections_;
};

// The reply the standalone stand-in gives when nothing is scripted: a made-up translation of
// the request's text (or of a fixed transcription for an image), streamed word by word.
Reply demoReply(const RecordedRequest& request, std::chrono::milliseconds pace);

// Reads a script: a JSON array of replies, each {"status", "pieces", "pauseMs", "error",
// "body", "contentType", "drop", "stall"}.
std::vector<Reply> repliesFromScript(const nlohmann::json& script);

}  // namespace tralune::standin
