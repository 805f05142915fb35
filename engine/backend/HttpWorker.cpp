#include "engine/backend/HttpWorker.h"

#include <cctype>
#include <utility>

#include "engine/core/LoadableModule.h"

std::shared_ptr<HttpWorker> HttpWorker::Make() {
    auto library = LoadableModule::Load("libpimo-http.so", "MakeHttpWorker");
    if (!library) return nullptr;
    auto make = reinterpret_cast<HttpWorker* (*)()>(library->Entry());
    // The worker's code is in the module, which leaves after the worker.
    return std::shared_ptr<HttpWorker>(make(), [library = std::move(library)](HttpWorker* worker) mutable {
        delete worker;
        library.reset();
    });
}

std::string HttpWorker::Escape(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string escaped;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            escaped.push_back(static_cast<char>(c));
        } else {
            escaped.push_back('%');
            escaped.push_back(hex[c >> 4]);
            escaped.push_back(hex[c & 15]);
        }
    }
    return escaped;
}
