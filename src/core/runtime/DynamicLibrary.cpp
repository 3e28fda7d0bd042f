#include "core/runtime/DynamicLibrary.h"

#include <dlfcn.h>

namespace tralune {

std::shared_ptr<DynamicLibrary> DynamicLibrary::open(const std::string& soname,
                                                     std::string& error) {
    // Local: its symbols must not stand in for another library's of the same name.
    void* handle = dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = dlerror();
        error = soname + " could not be loaded" + (reason ? std::string(": ") + reason : "");
        return nullptr;
    }
    return std::shared_ptr<DynamicLibrary>(new DynamicLibrary(handle, soname));
}

void* DynamicLibrary::symbol(const char* name) const {
    return dlsym(handle_, name);
}

}  // namespace tralune
