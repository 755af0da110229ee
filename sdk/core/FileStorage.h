#pragma once
// Small text files in the application's data folder: the login's tokens, its
// user record and the social provider. They hold credentials, so every file is
// written owner-only (0600) inside an owner-only folder (0700), and replaced
// through a flushed temporary file so that a crash never leaves half a file.
#include <memory>
#include <string>

#include "base/Errors.h"
#include "sdk/core/Logger.h"

namespace AuthClient {

class DirectoryNotFoundException : public base::IOException {
public:
    using base::IOException::IOException;
};

class FileNotFoundException : public base::IOException {
public:
    using base::IOException::IOException;
};

class FileStorage {
public:
    // Fails for an empty path and for a folder that does not exist; never creates it.
    FileStorage(const std::string& dataDirectory, std::shared_ptr<TavroApiClient::ILogger> logger);

    // The file's text, or "" when it is missing or cannot be read (logged).
    std::string ReadData(const std::string& fileName) const;
    // Replaces the file as a whole; errors reach the caller.
    void WriteData(const std::string& fileName, const std::string& data) const;
    // Missing is fine; a failure is logged, never thrown.
    void DeleteFile(const std::string& fileName) const;
    // Removes what an interrupted replacement of the file left behind ("NAME.tmp..."): those
    // copies hold the same secrets and nothing else would ever remove them. Failures are logged.
    void DeleteTemporaries(const std::string& fileName) const;
    // Replaces the target with a byte copy of the source; a missing source throws.
    void Copy(const std::string& sourceFileName, const std::string& targetFileName) const;

private:
    std::string PathOf(const std::string& fileName) const;
    void ReplaceFile(const std::string& fileName, const std::string& data) const;

    std::string _dataDirectory;
    std::shared_ptr<TavroApiClient::ILogger> _logger;
};

}  // namespace AuthClient
