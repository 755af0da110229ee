// The SDK's token and user files as a broken disk or a careless hand may leave
// them: any text reads as tokens or is refused with a FormatException that
// quotes none of it, a token's claims read or are none, and a user file gives a
// user or the default one, in bounded time and stack.
#include <chrono>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>

#include "base/Errors.h"
#include "fuzz/FuzzCheck.h"
#include "sdk/core/FileStorage.h"
#include "sdk/core/Logger.h"
#include "sdk/core/TokenData.h"
#include "sdk/core/UserManager.h"

namespace {

class QuietLogger : public TavroApiClient::ILogger {
public:
    void Log(const std::string&) override {}
    void LogWarning(const std::string&) override {}
    void LogError(const std::string&) override {}
};

AuthClient::UserManager& Users(std::shared_ptr<AuthClient::FileStorage>& storage) {
    static auto folder = std::filesystem::temp_directory_path() / ("quarry-fuzz-users-" + std::to_string(::getpid()));
    static auto logger = std::make_shared<QuietLogger>();
    static auto files = [] {
        std::filesystem::create_directories(folder);
        return std::make_shared<AuthClient::FileStorage>(folder.string(), logger);
    }();
    static AuthClient::UserManager users(files, logger);
    storage = files;
    return users;
}

// `message` with each run of digits read as one "N".
std::string WithoutNumbers(const std::string& message) {
    std::string out;
    for (char c : message) {
        const bool digit = c >= '0' && c <= '9';
        if (!digit) out += c;
        else if (out.empty() || out.back() != 'N') out += 'N';
    }
    return out;
}

bool IsFixedSentence(const std::string& message) {
    static const std::set<std::string> sentences = {
        "Token data nests deeper than N levels.",
        "Token data is not valid JSON.",
        "Token data is not valid JSON (at line N, column N).",
        "Token data is not a JSON object.",
        "access_token is not a string.",
        "refresh_token is not a string.",
    };
    return sentences.count(WithoutNumbers(message)) == 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(fuzz::Text(data, size));
    try {
        auto tokens = TavroApiClient::TokenData::FromJson(text);
        // A token read from the file has its claims decoded the way expiry checks do.
        (void)TavroApiClient::TokenData::IsExpired(std::chrono::system_clock::now(), tokens.AccessToken);
    } catch (const base::FormatException& e) {
        // A file that holds a token must not have it echoed into a log line: the
        // refusal is one of the reader's own sentences, its numbers aside.
        FUZZ_CHECK(IsFixedSentence(e.Message()));
    }
    (void)TavroApiClient::TokenData::IsExpired(std::chrono::system_clock::now(), text);

    std::shared_ptr<AuthClient::FileStorage> storage;
    auto& users = Users(storage);
    storage->WriteData(AuthClient::UserManager::UserDataFileName, text);
    (void)users.CurrentUser();
    return 0;
}
