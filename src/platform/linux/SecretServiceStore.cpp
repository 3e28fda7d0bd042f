#include "platform/linux/SecretServiceStore.h"

#include <functional>
#include <memory>

#include "core/runtime/Log.h"
#include "platform/linux/SecretLibrary.h"

namespace tralune::linux_desktop {

namespace {

const Logger& log() {
    static const Logger logger("keychain");
    return logger;
}

const SecretSchema* schema() {
    static const SecretSchema s = {"app.tralune.Tralune.ApiKey",
                                   SECRET_SCHEMA_NONE,
                                   {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                    {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                    {"hint", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                    {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                   0,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   nullptr};
    return &s;
}

template <class T, void (*Free)(T*)>
struct GDeleter {
    void operator()(T* p) const {
        if (p) Free(p);
    }
};
void unrefObject(GObject* o) {
    g_object_unref(o);
}
using AsyncResult = std::unique_ptr<GObject, GDeleter<GObject, unrefObject>>;
using Attributes = std::unique_ptr<GHashTable, GDeleter<GHashTable, g_hash_table_unref>>;

Attributes attributes(std::initializer_list<std::pair<std::string_view, std::string_view>> pairs) {
    Attributes table(g_hash_table_new_full(g_str_hash, g_str_equal, g_free, g_free));
    for (const auto& [name, value] : pairs) {
        g_hash_table_insert(table.get(), g_strndup(name.data(), name.size()),
                            g_strndup(value.data(), value.size()));
    }
    return table;
}

// One asynchronous libsecret call, run to completion on a private main context of the calling
// thread, cancelled when the deadline passes. The state is shared with the callback so that an
// abandoned call can never write into a finished frame.
struct PendingCall {
    AsyncResult result;
    bool done = false;
};

void onFinished(GObject*, GAsyncResult* result, gpointer data) {
    auto* call = static_cast<std::shared_ptr<PendingCall>*>(data);
    (*call)->result.reset(G_OBJECT(g_object_ref(result)));
    (*call)->done = true;
    delete call;
}

class Session {
public:
    explicit Session(std::chrono::milliseconds timeout)
        : context_(g_main_context_new()),
          cancellable_(g_cancellable_new()),
          deadline_(g_get_monotonic_time() +
                    std::chrono::duration_cast<std::chrono::microseconds>(timeout).count()) {
        g_main_context_push_thread_default(context_);
    }
    ~Session() {
        g_main_context_pop_thread_default(context_);
        g_object_unref(cancellable_);
        g_main_context_unref(context_);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Starts the call with (cancellable, callback, data) and waits for its result; none when
    // the deadline passed first.
    AsyncResult await(
        const std::function<void(GCancellable*, GAsyncReadyCallback, gpointer)>& start) {
        auto call = std::make_shared<PendingCall>();
        start(cancellable_, onFinished, new std::shared_ptr<PendingCall>(call));
        while (!call->done) {
            const gint64 now = g_get_monotonic_time();
            if (now >= deadline_ && !g_cancellable_is_cancelled(cancellable_)) {
                log().error("The Secret Service did not answer in time");
                g_cancellable_cancel(cancellable_);
            }
            // After cancelling, libsecret reports within a moment; do not wait on it forever.
            if (now >= deadline_ + G_USEC_PER_SEC) return nullptr;
            const gint64 wakeAt = now < deadline_ ? deadline_ : deadline_ + G_USEC_PER_SEC;
            GSource* timer = g_timeout_source_new(static_cast<guint>((wakeAt - now) / 1000 + 1));
            g_source_set_callback(
                timer, [](gpointer) { return G_SOURCE_REMOVE; }, nullptr, nullptr);
            g_source_attach(timer, context_);
            g_main_context_iteration(context_, TRUE);
            g_source_destroy(timer);
            g_source_unref(timer);
        }
        return std::move(call->result);
    }

    bool expired() const { return g_cancellable_is_cancelled(cancellable_); }

private:
    GMainContext* context_;
    GCancellable* cancellable_;
    gint64 deadline_;
};

void logFailure(const char* what, GError* error) {
    if (!error) return;
    log().error(std::string("Secret Service ") + what + " failed: " + error->message);
    g_error_free(error);
}

std::optional<std::string> attribute(GHashTable* table, const char* name) {
    const auto* value = static_cast<const char*>(g_hash_table_lookup(table, name));
    if (!value) return std::nullopt;
    return std::string(value);
}

// Items of the service and account (all of them, unlocked or not), as libsecret objects.
struct ItemList {
    GList* list = nullptr;
    ~ItemList() { g_list_free_full(list, g_object_unref); }
};

bool search(const SecretLibrary& lib, Session& session, GHashTable* query, ItemList& out) {
    auto result = session.await([&](GCancellable* c, GAsyncReadyCallback cb, gpointer d) {
        lib.password_searchv(schema(), query, SECRET_SEARCH_ALL, c, cb, d);
    });
    if (!result) return false;
    GError* error = nullptr;
    out.list = lib.password_search_finish(G_ASYNC_RESULT(result.get()), &error);
    if (error) {
        logFailure("search", error);
        return false;
    }
    return true;
}

// The library, or none with the reason logged: every call then fails as a store that cannot
// be reached does.
const SecretLibrary* library() {
    std::string error;
    const SecretLibrary* lib = SecretLibrary::shared(error);
    if (!lib) log().error("The Secret Service cannot be used: " + error);
    return lib;
}

}  // namespace

bool SecretServiceStore::isAvailable() {
    const SecretLibrary* lib = library();
    if (!lib) return false;
    Session session(timeout_);
    auto result = session.await([lib](GCancellable* c, GAsyncReadyCallback cb, gpointer d) {
        lib->service_get(SECRET_SERVICE_OPEN_SESSION, c, cb, d);
    });
    if (!result) return false;
    GError* error = nullptr;
    SecretService* service = lib->service_get_finish(G_ASYNC_RESULT(result.get()), &error);
    if (service) g_object_unref(service);
    logFailure("connection", error);
    return service != nullptr;
}

std::optional<std::string> SecretServiceStore::secret(std::string_view service,
                                                      std::string_view account) {
    const SecretLibrary* lib = library();
    if (!lib) return std::nullopt;
    Session session(timeout_);
    auto query = attributes({{"service", service}, {"account", account}});
    auto result = session.await([&](GCancellable* c, GAsyncReadyCallback cb, gpointer d) {
        lib->password_lookupv(schema(), query.get(), c, cb, d);
    });
    if (!result) return std::nullopt;
    GError* error = nullptr;
    gchar* password = lib->password_lookup_finish(G_ASYNC_RESULT(result.get()), &error);
    logFailure("lookup", error);
    if (!password) return std::nullopt;
    std::string value(password);
    lib->password_free(password);
    return value;
}

bool SecretServiceStore::store(const SecretItemInfo& item, std::string_view secret) {
    const SecretLibrary* lib = library();
    if (!lib) return false;
    Session session(timeout_);
    const std::string hint = item.hint.value_or("");
    auto attrs =
        item.hint
            ? attributes({{"service", item.service}, {"account", item.account}, {"hint", hint}})
            : attributes({{"service", item.service}, {"account", item.account}});
    const std::string password(secret);
    auto result = session.await([&](GCancellable* c, GAsyncReadyCallback cb, gpointer d) {
        lib->password_storev(schema(), attrs.get(), SECRET_COLLECTION_DEFAULT, item.label.c_str(),
                             password.c_str(), c, cb, d);
    });
    if (!result) return false;
    GError* error = nullptr;
    const bool stored = lib->password_store_finish(G_ASYNC_RESULT(result.get()), &error);
    logFailure("store", error);
    if (!stored) return false;

    // The hint is an attribute, so a new hint made a second item: delete the older ones now
    // that the new key is safe. Failing here leaves a stale item, never no key.
    auto query = attributes({{"service", item.service}, {"account", item.account}});
    ItemList found;
    if (!search(*lib, session, query.get(), found)) return true;
    for (GList* node = found.list; node; node = node->next) {
        if (!G_TYPE_CHECK_INSTANCE_TYPE(node->data, lib->item_get_type())) continue;
        auto* found = static_cast<SecretItem*>(node->data);
        Attributes itemAttributes(lib->retrievable_get_attributes(
            G_TYPE_CHECK_INSTANCE_CAST(found, lib->retrievable_get_type(), SecretRetrievable)));
        if (itemAttributes && attribute(itemAttributes.get(), "hint") == item.hint) continue;
        auto deleted = session.await([&](GCancellable* c, GAsyncReadyCallback cb, gpointer d) {
            lib->item_delete(found, c, cb, d);
        });
        if (!deleted) break;
        GError* deleteError = nullptr;
        lib->item_delete_finish(found, G_ASYNC_RESULT(deleted.get()), &deleteError);
        logFailure("delete", deleteError);
    }
    return true;
}

bool SecretServiceStore::remove(std::string_view service, std::string_view account) {
    const SecretLibrary* lib = library();
    if (!lib) return false;
    Session session(timeout_);
    auto query = attributes({{"service", service}, {"account", account}});
    auto result = session.await([&](GCancellable* c, GAsyncReadyCallback cb, gpointer d) {
        lib->password_clearv(schema(), query.get(), c, cb, d);
    });
    if (!result) return false;
    GError* error = nullptr;
    lib->password_clear_finish(G_ASYNC_RESULT(result.get()), &error);
    // False without an error means there was nothing to delete.
    if (error) {
        logFailure("delete", error);
        return false;
    }
    return true;
}

std::optional<std::vector<SecretItemInfo>> SecretServiceStore::items(std::string_view service) {
    const SecretLibrary* lib = library();
    if (!lib) return std::nullopt;
    Session session(timeout_);
    auto query = attributes({{"service", service}});
    ItemList found;
    if (!search(*lib, session, query.get(), found)) return std::nullopt;
    std::vector<SecretItemInfo> out;
    for (GList* node = found.list; node; node = node->next) {
        auto* item =
            G_TYPE_CHECK_INSTANCE_CAST(node->data, lib->retrievable_get_type(), SecretRetrievable);
        Attributes attrs(lib->retrievable_get_attributes(item));
        if (!attrs) continue;
        gchar* label = lib->retrievable_get_label(item);
        out.push_back({attribute(attrs.get(), "service").value_or(""),
                       attribute(attrs.get(), "account").value_or(""), label ? label : "",
                       attribute(attrs.get(), "hint")});
        g_free(label);
    }
    return out;
}

}  // namespace tralune::linux_desktop
