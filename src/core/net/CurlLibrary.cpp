#include "core/net/CurlLibrary.h"

#include <map>
#include <mutex>

namespace tralune {

std::shared_ptr<const CurlLibrary> CurlLibrary::shared(const std::string& soname,
                                                       std::string& error) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const CurlLibrary>> loaded;
    std::lock_guard lock(mutex);
    if (auto found = loaded.find(soname); found != loaded.end()) return found->second;

    auto library = DynamicLibrary::open(soname, error);
    if (!library) return nullptr;
    auto curl = std::make_shared<CurlLibrary>();
    curl->library_ = library;
    std::string missing;
    library->bind(curl->global_init, "curl_global_init", missing);
    library->bind(curl->easy_init, "curl_easy_init", missing);
    library->bind(curl->easy_setopt, "curl_easy_setopt", missing);
    library->bind(curl->easy_getinfo, "curl_easy_getinfo", missing);
    library->bind(curl->easy_strerror, "curl_easy_strerror", missing);
    library->bind(curl->easy_cleanup, "curl_easy_cleanup", missing);
    library->bind(curl->multi_init, "curl_multi_init", missing);
    library->bind(curl->multi_add_handle, "curl_multi_add_handle", missing);
    library->bind(curl->multi_perform, "curl_multi_perform", missing);
    library->bind(curl->multi_poll, "curl_multi_poll", missing);
    library->bind(curl->multi_wakeup, "curl_multi_wakeup", missing);
    library->bind(curl->multi_info_read, "curl_multi_info_read", missing);
    library->bind(curl->multi_remove_handle, "curl_multi_remove_handle", missing);
    library->bind(curl->multi_cleanup, "curl_multi_cleanup", missing);
    library->bind(curl->slist_append, "curl_slist_append", missing);
    library->bind(curl->slist_free_all, "curl_slist_free_all", missing);
    library->bind(curl->url, "curl_url", missing);
    library->bind(curl->url_set, "curl_url_set", missing);
    library->bind(curl->url_get, "curl_url_get", missing);
    library->bind(curl->url_cleanup, "curl_url_cleanup", missing);
    library->bind(curl->free, "curl_free", missing);
    if (!missing.empty()) {
        error = soname + " lacks " + missing;
        return nullptr;
    }
    // Before any transfer thread exists, as libcurl asks; callers load on the main thread.
    if (const CURLcode code = curl->global_init(CURL_GLOBAL_DEFAULT); code != CURLE_OK) {
        error = soname + " could not be set up (code " + std::to_string(code) + ")";
        return nullptr;
    }
    loaded.emplace(soname, curl);
    return curl;
}

}  // namespace tralune
