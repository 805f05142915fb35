/*
 * Downloads objects from a local server through a BackendClient and checks the bytes, the size cap
 * and the error kinds. SetUp lays out the server's folder, and the Download helper creates a
 * client, starts one transfer and pumps the queue until its callback has run. The last test
 * bypasses that helper, because it has to destroy the client while a transfer is still open.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/backend/BackendClient.h"
#include "tests/engine_backend/LocalBackend.h"

namespace {

using namespace std::chrono_literals;
using Error = FileStorage::Result::Error;

// A 1×1 PNG, enough to stand for a thumbnail.
const std::string tinyPng(
    "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0\x1f\x15\xc4\x89\0\0\0\rIDATx\x9c"
    "c\xf8\xcf\xc0\xf0\x1f\0\x05\0\x01\xff\x89\x99=\x1d\0\0\0\0IEND\xae"
    "B`\x82",
    70);

class FileStorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.Write("server/storage/Thumbnail/English/pic.png", tinyPng);
        // The space and the plus sign only arrive intact if the client encodes the path properly
        // for the URL.
        folder.Write("server/storage/Thumbnail/English/sub/my pic+1.png", tinyPng);
        // Lies next to the storage folder, so "/../config.json" names a file that exists and its
        // refusal is not just a missing file.
        folder.Write("server/config.json", "{}");
    }

    FileStorage::Result Download(const LocalBackend& server, const std::string& path, std::size_t maxBytes) {
        BackendClient::Settings settings{server.Config(), folder.path / "data", "1", TestTimeouts()};
        BackendClient client(std::move(settings), queue);
        std::optional<FileStorage::Result> result;
        client.DefaultApp().Storage().Download(path, maxBytes, [&](const FileStorage::Result& done) { result = done; });
        EXPECT_TRUE(PumpUntil(queue, [&] { return result.has_value(); }));
        return result.value_or(FileStorage::Result{Error::Failed, "no answer", {}});
    }

    TempFolder folder;
    MainThreadQueue queue;
};

TEST_F(FileStorageTest, DownloadsAnObjectsBytesUpToTheCap) {
    LocalBackend server(folder.path / "server");
    // The image contains zero bytes. Its string is built with an explicit length of 70, so the
    // copy is not cut at the first of them.
    const std::vector<std::uint8_t> expected(tinyPng.begin(), tinyPng.end());
    for (const char* path : {"/Thumbnail/English/pic.png", "/Thumbnail/English/sub/my pic+1.png"}) {
        SCOPED_TRACE(path);
        // The cap is inclusive: 70 bytes pass with a cap of 70, and a cap of 69 gives TooLarge
        // with no bytes at all.
        auto result = Download(server, path, tinyPng.size());
        EXPECT_TRUE(result.Ok()) << result.message;
        EXPECT_EQ(result.bytes, expected);
    }
    auto tooSmall = Download(server, "/Thumbnail/English/pic.png", tinyPng.size() - 1);
    EXPECT_EQ(tooSmall.error, Error::TooLarge);
    EXPECT_TRUE(tooSmall.bytes.empty());
}

TEST_F(FileStorageTest, RefusesWhatIsMissingOrTooLarge) {
    struct Case {
        const char* name;
        std::vector<std::string> flags;
        std::string path;
        Error error;
    };
    const std::size_t cap = 4u * 1024 * 1024;
    // One byte over the cap, 4194305 against 4194304, tests the exact boundary. The chunked case
    // has no declared length to go by, so the excess shows only as the bytes arrive.
    const std::string beyond = std::to_string(cap + 1);
    const Case cases[] = {
        {"not found", {}, "/Thumbnail/English/none.png", Error::NotFound},
        {"outside the storage folder", {}, "/../config.json", Error::Failed},
        {"declared larger", {"--oversize", beyond}, "/Thumbnail/English/pic.png", Error::TooLarge},
        {"larger while streaming",
         {"--oversize", "40000000", "--oversize-chunked"},
         "/Thumbnail/English/pic.png",
         Error::TooLarge},
        {"server error", {"--error-status", "503"}, "/Thumbnail/English/pic.png", Error::Failed},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // The faults are start-up flags, so each case needs a server of its own.
        LocalBackend server(folder.path / "server", test.flags);
        auto result = Download(server, test.path, cap);
        EXPECT_EQ(result.error, test.error) << result.message;
        // A failed download must not hand over the part it had already received.
        EXPECT_TRUE(result.bytes.empty());
        EXPECT_FALSE(result.message.empty());
    }
}

TEST_F(FileStorageTest, DroppingTheClientDuringAStalledDownloadReturnsAtOnce) {
    LocalBackend server(folder.path / "server", {"--never-finish"});
    auto client = std::make_unique<BackendClient>(
        BackendClient::Settings{server.Config(), folder.path / "data", "1", TestTimeouts()}, queue);
    bool called = false;
    client->DefaultApp().Storage().Download("/Thumbnail/English/pic.png", 4u * 1024 * 1024,
                                            [&](const FileStorage::Result&) { called = true; });
    // Waits until the server has counted the download, so the client is destroyed during the
    // transfer and not before it.
    ASSERT_TRUE(PumpUntil(queue, [&] { return server.Stats()["downloads"] == 1; }));
    const auto start = std::chrono::steady_clock::now();
    client.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    // Runs whatever is still queued; a callback left behind by the destroyed client would set the
    // flag here.
    queue.Drain();
    EXPECT_FALSE(called);
}

}  // namespace
