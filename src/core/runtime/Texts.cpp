#include "core/runtime/Texts.h"

#include <mutex>
#include <vector>

namespace tralune {

namespace {
std::mutex catalogueMutex;
TextCatalogue& catalogue() {
    static TextCatalogue current;
    return current;
}

std::string substitute(std::string text, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            const auto index = static_cast<std::size_t>(text[i + 1] - '1');
            if (index < args.size()) {
                out += args[index];
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}
}  // namespace

std::string localized(std::string_view source) {
    std::lock_guard lock(catalogueMutex);
    if (catalogue()) {
        if (auto found = catalogue()(source)) return *found;
    }
    return std::string(source);
}

std::string localizedFormat(std::string_view source, std::initializer_list<std::string> args) {
    return substitute(localized(source), std::vector<std::string>(args));
}

std::string localizedFormat(std::string_view source, std::initializer_list<long long> args) {
    std::vector<std::string> texts;
    for (long long n : args) texts.push_back(std::to_string(n));
    return substitute(localized(source), texts);
}

void setTextCatalogue(TextCatalogue c) {
    std::lock_guard lock(catalogueMutex);
    catalogue() = std::move(c);
}

}  // namespace tralune
