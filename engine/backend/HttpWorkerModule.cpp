// The desktop's transfers run in the HTTP module; the web build makes its
// worker on the browser's fetch instead.
#include <utility>

#include "engine/backend/HttpWorker.h"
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
