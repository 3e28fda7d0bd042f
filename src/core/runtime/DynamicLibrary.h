#pragma once

#include <memory>
#include <string>

namespace tralune {

// A shared library opened at run time rather than at program start, for libraries the idle
// program does not need (the network and key-store stacks load dozens of others with them).
// Once opened, a library stays for the life of the process: its threads and exit handlers may
// still need its code.
class DynamicLibrary {
public:
    // Opens `soname` (for example "libcurl.so.4"); nullptr with `error` set when it cannot.
    static std::shared_ptr<DynamicLibrary> open(const std::string& soname, std::string& error);

    const std::string& soname() const { return soname_; }

    // Sets `function` to the library's symbol `name`. A missing symbol leaves it null and adds
    // its name to `missing` (comma separated), so one message can name all of them.
    template <typename Function>
    void bind(Function*& function, const char* name, std::string& missing) const {
        function = reinterpret_cast<Function*>(symbol(name));
        if (!function) missing += (missing.empty() ? "" : ", ") + std::string(name);
    }

private:
    DynamicLibrary(void* handle, std::string soname)
        : handle_(handle), soname_(std::move(soname)) {}
    void* symbol(const char* name) const;

    void* handle_;
    std::string soname_;
};

}  // namespace tralune
