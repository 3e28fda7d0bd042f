#pragma once

#include <libsecret/secret.h>

#include <memory>
#include <string>

#include "core/runtime/DynamicLibrary.h"

namespace tralune::linux_desktop {

// libsecret, opened at the first use of a key: linked at start it brings libgcrypt, whose
// set-up a tray program that is not translating has no use for.
struct SecretLibrary {
    // Loaded once per process; nullptr with `error` set when it cannot be.
    static const SecretLibrary* shared(std::string& error);

    decltype(&::secret_service_get) service_get = nullptr;
    decltype(&::secret_service_get_finish) service_get_finish = nullptr;
    decltype(&::secret_password_lookupv) password_lookupv = nullptr;
    decltype(&::secret_password_lookup_finish) password_lookup_finish = nullptr;
    decltype(&::secret_password_free) password_free = nullptr;
    decltype(&::secret_password_storev) password_storev = nullptr;
    decltype(&::secret_password_store_finish) password_store_finish = nullptr;
    decltype(&::secret_password_searchv) password_searchv = nullptr;
    decltype(&::secret_password_search_finish) password_search_finish = nullptr;
    decltype(&::secret_password_clearv) password_clearv = nullptr;
    decltype(&::secret_password_clear_finish) password_clear_finish = nullptr;
    decltype(&::secret_item_get_type) item_get_type = nullptr;
    decltype(&::secret_item_delete) item_delete = nullptr;
    decltype(&::secret_item_delete_finish) item_delete_finish = nullptr;
    decltype(&::secret_retrievable_get_type) retrievable_get_type = nullptr;
    decltype(&::secret_retrievable_get_attributes) retrievable_get_attributes = nullptr;
    decltype(&::secret_retrievable_get_label) retrievable_get_label = nullptr;

private:
    std::shared_ptr<DynamicLibrary> library_;
};

}  // namespace tralune::linux_desktop
