#include "core/persistence/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace tralune {

namespace {
bool fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

bool writeAll(int fd, std::string_view contents) {
    const char* p = contents.data();
    std::size_t left = contents.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}
}  // namespace

bool writeFileAtomically(const std::filesystem::path& path, std::string_view contents,
                         std::string* error) {
    std::error_code ec;
    const auto folder =
        path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    std::filesystem::create_directories(folder, ec);
    if (ec) return fail(error, "cannot create " + folder.string() + ": " + ec.message());

    std::string temp = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return fail(error, "cannot create a temporary file in " + folder.string() + ": " +
                               std::strerror(errno));
    // mkstemp creates 0600; settings and history are the user's own files anyway.
    const bool written = writeAll(fd, contents) && ::fsync(fd) == 0;
    const int savedErrno = errno;
    ::close(fd);
    if (!written) {
        ::unlink(temp.c_str());
        return fail(error, "cannot write " + path.string() + ": " + std::strerror(savedErrno));
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int renameErrno = errno;
        ::unlink(temp.c_str());
        return fail(error, "cannot replace " + path.string() + ": " + std::strerror(renameErrno));
    }
    // Make the rename itself durable.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

FileRead readWholeFile(const std::filesystem::path& path) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (status.type() == std::filesystem::file_type::not_found)
        return {FileRead::Status::missing, {}, {}};
    if (ec || status.type() != std::filesystem::file_type::regular) {
        return {FileRead::Status::unreadable, {}, path.string() + " is not a readable file"};
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {FileRead::Status::unreadable,
                {},
                "cannot open " + path.string() + ": " + std::strerror(errno)};
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) return {FileRead::Status::unreadable, {}, "cannot read " + path.string()};
    return {FileRead::Status::ok, buffer.str(), {}};
}

}  // namespace tralune
