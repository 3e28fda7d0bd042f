#include "StandinServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <stdexcept>

namespace tralune::standin {

namespace {
using nlohmann::json;

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool sendAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n <= 0) {
            if (n < 0 && errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

const char* reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 429:
            return "Too Many Requests";
        case 500:
            return "Internal Server Error";
        case 502:
            return "Bad Gateway";
        default:
            return "Status";
    }
}

// Reads one request: head, then a body of Content-Length bytes.
bool readRequest(int fd, RecordedRequest& out) {
    std::string data;
    char buffer[8192];
    std::size_t headEnd = std::string::npos;
    while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return false;
        data.append(buffer, static_cast<std::size_t>(n));
        if (data.size() > (1 << 20)) return false;
    }
    std::istringstream head(data.substr(0, headEnd));
    std::string line;
    std::getline(head, line);
    std::istringstream requestLine(line);
    std::string version;
    requestLine >> out.method >> out.path >> version;
    while (std::getline(head, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string value = line.substr(colon + 1);
        value.erase(0, value.find_first_not_of(" \t"));
        out.headers[lower(line.substr(0, colon))] = value;
    }
    std::size_t length = 0;
    if (auto it = out.headers.find("content-length"); it != out.headers.end()) {
        length = std::stoul(it->second);
    }
    out.body = data.substr(headEnd + 4);
    while (out.body.size() < length) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return false;
        out.body.append(buffer, static_cast<std::size_t>(n));
    }
    out.body.resize(length);
    return true;
}

std::string chunk(std::string_view bytes) {
    char size[32];
    std::snprintf(size, sizeof size, "%zx\r\n", bytes.size());
    return size + std::string(bytes) + "\r\n";
}
}  // namespace

std::string RecordedRequest::header(const std::string& name) const {
    auto it = headers.find(lower(name));
    return it == headers.end() ? std::string() : it->second;
}

json RecordedRequest::json() const {
    return json::parse(body, nullptr, false);
}

Reply Reply::events() {
    return Reply{};
}

Reply Reply::text(const std::vector<std::string>& pieces) {
    Reply r = events();
    r.created();
    for (const auto& p : pieces) r.delta(p);
    return std::move(r.completed());
}

Reply Reply::errorBody(int status, const std::string& message, const std::string& type,
                       const json& code) {
    json error = {{"message", message}};
    if (!type.empty()) error["type"] = type;
    if (!code.is_null()) error["code"] = code;
    return body(status, "application/json", json{{"error", error}}.dump());
}

Reply Reply::body(int status, std::string contentType, std::string body) {
    Reply r;
    r.status = status;
    r.contentType = std::move(contentType);
    r.streamed = false;
    r.steps.push_back({Step::Kind::send, std::move(body)});
    return r;
}

Reply& Reply::event(const json& data, bool withEventLine) {
    std::string text;
    if (withEventLine && data.contains("type"))
        text += "event: " + data["type"].get<std::string>() + "\n";
    text += "data: " + data.dump() + "\n\n";
    return raw(std::move(text));
}

Reply& Reply::created() {
    return event({{"type", "response.created"},
                  {"response", {{"id", "resp_1"}, {"status", "in_progress"}}}});
}

Reply& Reply::delta(const std::string& piece) {
    return event({{"type", "response.output_text.delta"}, {"delta", piece}, {"output_index", 0}});
}

Reply& Reply::completed() {
    return event({{"type", "response.completed"},
                  {"response", {{"id", "resp_1"}, {"status", "completed"}}}});
}

Reply& Reply::raw(std::string bytes) {
    steps.push_back({Step::Kind::send, std::move(bytes)});
    return *this;
}

Reply& Reply::pause(std::chrono::milliseconds duration) {
    steps.push_back({Step::Kind::pause, {}, duration});
    return *this;
}

Reply& Reply::drop() {
    steps.push_back({Step::Kind::drop});
    return *this;
}

Reply& Reply::stall() {
    steps.push_back({Step::Kind::stall});
    return *this;
}

StandinServer::StandinServer(std::uint16_t port, std::string bindAddress)
    : address_(std::move(bindAddress)) {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int yes = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    if (::inet_pton(AF_INET, address_.c_str(), &addr.sin_addr) != 1 ||
        ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listenFd_, 64) != 0) {
        const std::string why = std::strerror(errno);
        ::close(listenFd_);
        throw std::runtime_error("stand-in cannot listen on " + address_ + ":" +
                                 std::to_string(port) + ": " + why);
    }
    socklen_t len = sizeof addr;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    acceptThread_ = std::thread([this] { acceptLoop(); });
}

StandinServer::~StandinServer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    ::shutdown(listenFd_, SHUT_RDWR);
    ::close(listenFd_);
    acceptThread_.join();
    std::vector<std::thread> connections;
    {
        std::lock_guard lock(mutex_);
        connections.swap(connections_);
    }
    for (auto& t : connections) t.join();
}

std::string StandinServer::baseURL() const {
    return "http://" + address_ + ":" + std::to_string(port_);
}

void StandinServer::enqueue(Reply reply) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(reply));
}

void StandinServer::setFallback(Fallback fallback) {
    std::lock_guard lock(mutex_);
    fallback_ = std::move(fallback);
}

std::vector<RecordedRequest> StandinServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

bool StandinServer::waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return requests_.size() >= count; });
}

bool StandinServer::waitForAbandoned(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return abandoned_ >= count; });
}

void StandinServer::acceptLoop() {
    for (;;) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        std::lock_guard lock(mutex_);
        if (stopping_) {
            if (fd >= 0) ::close(fd);
            return;
        }
        if (fd < 0) continue;
        timeval limit{5, 0};  // a client that never sends its request does not hold us up
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        connections_.emplace_back([this, fd] { serve(fd); });
    }
}

bool StandinServer::waitOnClient(int fd, std::chrono::milliseconds duration) {
    const auto until = std::chrono::steady_clock::now() + duration;
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            until - std::chrono::steady_clock::now());
        if (left.count() <= 0) return true;
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 10)));
        if (ready > 0) {
            char byte;
            if (::recv(fd, &byte, 1, MSG_DONTWAIT) <= 0) {
                std::lock_guard lock(mutex_);
                ++abandoned_;
                changed_.notify_all();
                return false;
            }
        }
    }
}

void StandinServer::serve(int fd) {
    RecordedRequest request;
    if (!readRequest(fd, request)) {
        ::close(fd);
        return;
    }
    Reply reply;
    {
        std::unique_lock lock(mutex_);
        requests_.push_back(request);
        changed_.notify_all();
        if (!queue_.empty()) {
            reply = std::move(queue_.front());
            queue_.pop_front();
        } else if (fallback_) {
            auto fallback = fallback_;
            lock.unlock();
            reply = fallback(request);
        } else {
            reply = Reply::errorBody(500, "The stand-in has no reply scripted");
        }
    }
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + reason(reply.status) +
                       "\r\nContent-Type: " + reply.contentType + "\r\nConnection: close\r\n";
    if (reply.streamed) {
        head += "Cache-Control: no-cache\r\nTransfer-Encoding: chunked\r\n\r\n";
    } else {
        std::size_t length = 0;
        for (const auto& s : reply.steps) length += s.bytes.size();
        head += "Content-Length: " + std::to_string(length) + "\r\n\r\n";
    }
    bool open = sendAll(fd, head);
    bool dropped = false;
    for (const auto& step : reply.steps) {
        if (!open) break;
        switch (step.kind) {
            case Reply::Step::Kind::send:
                open = sendAll(fd, reply.streamed ? chunk(step.bytes) : step.bytes);
                break;
            case Reply::Step::Kind::pause:
                open = waitOnClient(fd, step.duration);
                break;
            case Reply::Step::Kind::stall:
                open = waitOnClient(fd, std::chrono::hours(24));
                break;
            case Reply::Step::Kind::drop:
                dropped = true;
                break;
        }
        if (dropped) break;
    }
    if (open && !dropped && reply.streamed) sendAll(fd, "0\r\n\r\n");
    ::shutdown(fd, SHUT_WR);
    ::close(fd);
}

}  // namespace tralune::standin
