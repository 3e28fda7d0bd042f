#include "platform/linux/SecretLibrary.h"

#include <mutex>

namespace tralune::linux_desktop {

const SecretLibrary* SecretLibrary::shared(std::string& error) {
    static std::mutex mutex;
    static std::unique_ptr<SecretLibrary> loaded;
    std::lock_guard lock(mutex);
    if (loaded) return loaded.get();

    auto library = DynamicLibrary::open("libsecret-1.so.0", error);
    if (!library) return nullptr;
    auto secret = std::make_unique<SecretLibrary>();
    secret->library_ = library;
    std::string missing;
    library->bind(secret->service_get, "secret_service_get", missing);
    library->bind(secret->service_get_finish, "secret_service_get_finish", missing);
    library->bind(secret->password_lookupv, "secret_password_lookupv", missing);
    library->bind(secret->password_lookup_finish, "secret_password_lookup_finish", missing);
    library->bind(secret->password_free, "secret_password_free", missing);
    library->bind(secret->password_storev, "secret_password_storev", missing);
    library->bind(secret->password_store_finish, "secret_password_store_finish", missing);
    library->bind(secret->password_searchv, "secret_password_searchv", missing);
    library->bind(secret->password_search_finish, "secret_password_search_finish", missing);
    library->bind(secret->password_clearv, "secret_password_clearv", missing);
    library->bind(secret->password_clear_finish, "secret_password_clear_finish", missing);
    library->bind(secret->item_get_type, "secret_item_get_type", missing);
    library->bind(secret->item_delete, "secret_item_delete", missing);
    library->bind(secret->item_delete_finish, "secret_item_delete_finish", missing);
    library->bind(secret->retrievable_get_type, "secret_retrievable_get_type", missing);
    library->bind(secret->retrievable_get_attributes, "secret_retrievable_get_attributes", missing);
    library->bind(secret->retrievable_get_label, "secret_retrievable_get_label", missing);
    if (!missing.empty()) {
        error = library->soname() + " lacks " + missing;
        return nullptr;
    }
    loaded = std::move(secret);
    return loaded.get();
}

}  // namespace tralune::linux_desktop
