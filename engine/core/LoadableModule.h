#pragma once
#include <memory>
#include <string>

// A library of the game's own, loaded at run time: the ones behind which a
// heavy dependency waits (FFmpeg, libcurl) so that start-up does not map it
// before it is needed. Looked for beside the executable, then in the build
// folder (tests run from folders below it); unloaded when the last holder
// lets go. Any thread may load one.
class LoadableModule {
public:
    LoadableModule(const LoadableModule&) = delete;
    LoadableModule& operator=(const LoadableModule&) = delete;
    ~LoadableModule();

    // "libpimo-video.so" loaded, with `entry` looked up in it. Null, with the
    // reason logged, when it cannot be had.
    static std::shared_ptr<LoadableModule> Load(const std::string& fileName, const char* entry);

    // The address of the entry named at loading.
    void* Entry() const { return entry; }

private:
    LoadableModule(void* handle, void* entry) : handle(handle), entry(entry) {}

    void* handle;
    void* entry;
};
