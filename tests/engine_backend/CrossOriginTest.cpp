/*
 * Sends one HTTP request per case to a local backend through libcurl and judges from the response
 * headers whether a browser would let the calling page read the answer. CrossOriginCase holds the
 * request and the expected verdict, Send performs it and returns an Answer, and the parameterised
 * test compares the two. Each case starts its own server, so no state passes between cases.
 */
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "tests/engine_backend/LocalBackend.h"

namespace {

const std::filesystem::path sample = std::filesystem::path(PIMO_SOURCE_DIR) / "tools/backend-server/sample";

struct Answer {
    long status = 0;
    std::map<std::string, std::string> headers;  // names in lower case

    // The lookup is exact, so the name must be given in lower case. An absent header and an empty
    // one both come back as "", which is what the refused cases compare with.
    std::string Header(const std::string& name) const {
        auto found = headers.find(name);
        return found == headers.end() ? "" : found->second;
    }
};

// One request as a browser would send it from a page; only the headers
// are kept (a stream is cut once they have arrived).
Answer Send(const std::string& method, const std::string& url, const std::vector<std::string>& headers) {
    Answer answer;
    CURL* easy = curl_easy_init();
    curl_slist* list = nullptr;
    for (const auto& header : headers) list = curl_slist_append(list, header.c_str());
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    // The "*" switches off proxies for every host, including one set in the environment, so the
    // loopback request goes straight to the server.
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, 10000L);
    // This replaces only the method word of the request; the body of a POST has to be set
    // separately. curl keeps just the pointer to that body, which is fine for a string literal.
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
    if (method == "POST") curl_easy_setopt(easy, CURLOPT_POSTFIELDS, "{}");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);
    // The unary plus turns the captureless lambda into a plain function pointer. curl_easy_setopt
    // is variadic and would otherwise receive the closure object itself.
    curl_easy_setopt(
        easy, CURLOPT_HEADERFUNCTION, +[](char* data, size_t size, size_t count, void* out) {
            const std::string line(data, size * count);
            // "Vary: Origin\r\n" is split at its first colon and stored as "vary" with the value
            // "Origin". The status line has no colon and is skipped; a header sent twice keeps its
            // last value.
            const auto colon = line.find(':');
            if (colon != std::string::npos) {
                std::string name = line.substr(0, colon);
                for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                std::string value = line.substr(colon + 1);
                value.erase(0, value.find_first_not_of(' '));
                // For a value of nothing but line ending the search gives npos, and npos + 1 wraps
                // to 0, so the whole string is erased.
                value.erase(value.find_last_not_of("\r\n ") + 1);
                static_cast<Answer*>(out)->headers[name] = value;
            }
            // curl aborts the transfer when the returned count differs from the bytes it handed
            // over.
            return size * count;
        });
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &answer);
    // Taking 0 bytes makes curl stop at the first piece of body. Without this an event stream
    // would run on until the timeout.
    curl_easy_setopt(
        easy, CURLOPT_WRITEFUNCTION, +[](char*, size_t, size_t, void*) -> size_t { return 0; });
    curl_easy_perform(easy);  // a cut stream ends in a write error, after the headers
    // Stays 0 when no response came at all, which the test relies on to notice a failed
    // connection.
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &answer.status);
    // curl does not copy the header list, so it may be freed only after the transfer.
    curl_slist_free_all(list);
    curl_easy_cleanup(easy);
    return answer;
}

struct CrossOriginCase {
    const char* name;
    const char* method;
    const char* path;
    std::vector<std::string> headers;
    bool allowed;  // whether the page may read the answer
};

class CrossOrigin : public testing::TestWithParam<CrossOriginCase> {};

// The web build's page lives on another loopback port than the services.
TEST_P(CrossOrigin, OnlyLoopbackPagesReadTheServicesAndNeverTheAdminSide) {
    const auto& test = GetParam();
    LocalBackend server(sample);
    const Answer answer = Send(test.method, server.Address() + test.path, test.headers);
    // Without this check a server that never answered would pass each refused case, because its
    // missing headers look like a refusal.
    ASSERT_GT(answer.status, 0);
    std::string origin;
    for (const auto& header : test.headers)
        if (header.starts_with("Origin: ")) origin = header.substr(8);
    if (!test.allowed) {
        EXPECT_EQ(answer.Header("access-control-allow-origin"), "");
        return;
    }
    EXPECT_EQ(answer.Header("access-control-allow-origin"), origin) << "the page's own origin, never *";
    // The answer differs by origin, so Vary has to tell caches not to hand one page's copy to
    // another.
    EXPECT_NE(answer.Header("vary").find("Origin"), std::string::npos);
    EXPECT_NE(answer.Header("access-control-expose-headers").find("Retry-After"), std::string::npos);
    if (std::string(test.method) == "OPTIONS") {
        EXPECT_EQ(answer.status, 204);
        EXPECT_NE(answer.Header("access-control-allow-methods").find("POST"), std::string::npos);
        EXPECT_NE(answer.Header("access-control-allow-headers").find("Content-Type"), std::string::npos);
    }
}

const std::string page = "Origin: http://127.0.0.1:8080";
// The cases keep only the pointer from c_str(), so this string must live as long as the tests do;
// namespace scope ensures that.
const std::string fetchPath = "/v1/projects/pimoletters-local/namespaces/firebase:fetch?key=local-development-key";

INSTANTIATE_TEST_SUITE_P(
    Pages, CrossOrigin,
    testing::Values(
        CrossOriginCase{"ConfigFetchPreflight",
                        "OPTIONS",
                        fetchPath.c_str(),
                        {page, "Access-Control-Request-Method: POST", "Access-Control-Request-Headers: content-type"},
                        true},
        CrossOriginCase{"ConfigFetch", "POST", fetchPath.c_str(), {page, "Content-Type: application/json"}, true},
        CrossOriginCase{"EventStream", "GET", "/android.json", {page, "Accept: text/event-stream"}, true},
        CrossOriginCase{"Download",
                        "GET",
                        "/v0/b/moreapps-local.appspot.com/o/Thumbnail%2FEnglish%2Flittlepiano.png?alt=media",
                        {"Origin: http://localhost:5173"},
                        true},
        CrossOriginCase{"AnswerWithAnError", "GET", "/v0/b/x/o/missing.png", {page}, true},
        CrossOriginCase{"ForeignPage", "GET", "/android.json", {"Origin: https://example.com"}, false},
        CrossOriginCase{"LookalikeHost", "GET", "/android.json", {"Origin: http://127.0.0.1.example.com"}, false},
        CrossOriginCase{"PortThatIsNotANumber", "GET", "/android.json", {"Origin: http://localhost:80x"}, false},
        CrossOriginCase{"NoOrigin", "GET", "/android.json", {}, false},
        CrossOriginCase{"AdminSide", "GET", "/admin/stats", {page}, false},
        CrossOriginCase{
            "AdminPreflight", "OPTIONS", "/admin/faults", {page, "Access-Control-Request-Method: POST"}, false}),
    [](const testing::TestParamInfo<CrossOriginCase>& info) { return info.param.name; });

}  // namespace
