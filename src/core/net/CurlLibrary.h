#pragma once

#include <curl/curl.h>

#include <memory>
#include <string>

#include "core/runtime/DynamicLibrary.h"

namespace tralune {

// libcurl, opened at the first request: linked at start it would bring its TLS, HTTP/2, IDN,
// LDAP and Kerberos libraries into a tray program that may never translate.
struct CurlLibrary {
    // The library `soname` with its global set-up done, loaded once per process and name;
    // nullptr with `error` set when it cannot be loaded or lacks a function.
    static std::shared_ptr<const CurlLibrary> shared(const std::string& soname, std::string& error);
    static constexpr const char* kSoname = "libcurl.so.4";

    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_multi_init) multi_init = nullptr;
    decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&::curl_multi_perform) multi_perform = nullptr;
    decltype(&::curl_multi_poll) multi_poll = nullptr;
    decltype(&::curl_multi_wakeup) multi_wakeup = nullptr;
    decltype(&::curl_multi_info_read) multi_info_read = nullptr;
    decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&::curl_slist_append) slist_append = nullptr;
    decltype(&::curl_slist_free_all) slist_free_all = nullptr;
    decltype(&::curl_url) url = nullptr;
    decltype(&::curl_url_set) url_set = nullptr;
    decltype(&::curl_url_get) url_get = nullptr;
    decltype(&::curl_url_cleanup) url_cleanup = nullptr;
    decltype(&::curl_free) free = nullptr;

private:
    std::shared_ptr<DynamicLibrary> library_;
};

}  // namespace tralune
