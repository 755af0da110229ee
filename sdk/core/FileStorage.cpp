/*
 * Stores files by plain name in one existing directory. Names pass through PathOf before they
 * touch the disk, and both WriteData and Copy end in ReplaceFile, which fills a temporary file and
 * renames it over the target. Reading and deleting log their errors and carry on, while writing
 * and copying throw, so a caller learns when data was not stored.
 */
#include "sdk/core/FileStorage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/Guid.h"

namespace AuthClient {

namespace {

// An empty string counts as blank, because the loop then finds nothing to object to.
bool IsBlank(const std::string& s) {
    for (char c : s) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\v' && c != '\f') return false;
    }
    return true;
}

std::string ErrnoText(int error) { return std::strerror(error); }

// One write may take fewer bytes than asked for, so the loop goes on from where it stopped: of 10
// bytes, a first write of 4 leaves 6. An interrupted call wrote nothing and is repeated. Empty
// data makes no call at all.
void WriteAll(int fd, const std::string& data, const std::string& path) {
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw base::IOException("Could not write file '" + path + "': " + ErrnoText(errno));
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

}  // namespace

FileStorage::FileStorage(const std::string& dataDirectory, std::shared_ptr<TavroApiClient::ILogger> logger)
    : _dataDirectory(dataDirectory), _logger(std::move(logger)) {
    // Tested before the stat, so a blank path and a missing folder give different exceptions.
    // PathOf also relies on it when it looks at the last character of the directory.
    if (IsBlank(dataDirectory)) {
        throw base::ArgumentException("Data directory cannot be null or empty.", "dataDirectory");
    }
    struct stat st {};
    if (::stat(dataDirectory.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        throw DirectoryNotFoundException("The specified data directory does not exist: " + dataDirectory);
    }
    // The folder is the application's (the runner makes it private when it
    // creates it); one that already existed keeps its modes. The credentials
    // themselves are written owner-only.
}

std::string FileStorage::PathOf(const std::string& fileName) const {
    // Names are plain file names inside the folder, never paths.
    if (fileName.empty() || fileName == "." || fileName == ".." || fileName.find('/') != std::string::npos ||
        fileName.find('\0') != std::string::npos) {
        throw base::ArgumentException("The file name must be a plain name inside the data directory.", "fileName");
    }
    std::string path = _dataDirectory;
    // Both "/data" and "/data/" give "/data/token" for the name "token".
    if (path.back() != '/') path += '/';
    return path + fileName;
}

std::string FileStorage::ReadData(const std::string& fileName) const {
    // PathOf is called inside the try, so an invalid name is logged and gives "" like a failed
    // read. Callers cannot tell these cases from an empty file.
    try {
        const std::string path = PathOf(fileName);
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) {
            // A file that was never written is a normal state and is not logged.
            if (errno == ENOENT || errno == ENOTDIR) return {};
            throw base::IOException(ErrnoText(errno));
        }
        if (!S_ISREG(st.st_mode)) throw base::IOException("Access to the path '" + path + "' is denied.");
        std::ifstream in(path, std::ios::binary);
        if (!in) throw base::IOException("Could not open file '" + path + "'.");
        std::ostringstream text;
        text << in.rdbuf();
        // Only the input stream is tested: copying an empty file sets the fail bit on the output
        // stream, which is no error here.
        if (in.bad()) throw base::IOException("Could not read file '" + path + "'.");
        return text.str();
    } catch (const std::exception& e) {
        if (_logger) _logger->LogError("Error reading file " + fileName + ": " + e.what());
        return {};
    }
}

void FileStorage::ReplaceFile(const std::string& fileName, const std::string& data) const {
    const std::string path = PathOf(fileName);
    // A name no other writer picks, in this process or another.
    const std::string temp = path + ".tmp" + base::Guid::NewGuid().ToString("N");
    // O_EXCL refuses a name that already exists. The temporary file lies in the same folder as the
    // target, so the rename stays within one file system and swaps the content in one step.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) throw base::IOException("Could not create file '" + temp + "': " + ErrnoText(errno));
    try {
        WriteAll(fd, data, temp);
        // The data must be on disk before the rename, or a crash could leave the final name
        // pointing at incomplete content.
        if (::fsync(fd) != 0) throw base::IOException("Could not flush file '" + temp + "': " + ErrnoText(errno));
    } catch (...) {
        ::close(fd);
        ::unlink(temp.c_str());
        throw;
    }
    ::close(fd);
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        // Saved first, because the unlink may overwrite errno.
        int error = errno;
        ::unlink(temp.c_str());
        throw base::IOException("Could not replace file '" + path + "': " + ErrnoText(error));
    }
    // Make the rename itself durable.
    int dir = ::open(_dataDirectory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened is no error: the file has already been replaced, and throwing
    // would report a failed write.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

void FileStorage::WriteData(const std::string& fileName, const std::string& data) const { ReplaceFile(fileName, data); }

void FileStorage::DeleteFile(const std::string& fileName) const {
    try {
        const std::string path = PathOf(fileName);
        if (::unlink(path.c_str()) != 0 && errno != ENOENT) throw base::IOException(ErrnoText(errno));
    } catch (const std::exception& e) {
        if (_logger) _logger->LogError("Error deleting file " + fileName + ": " + e.what());
    }
}

void FileStorage::DeleteTemporaries(const std::string& fileName) const {
    try {
        // For "token" the prefix is "token.tmp", the start of the names ReplaceFile makes. A
        // replacement still under way matches too, so call this only while nobody writes the file.
        const std::string prefix = std::filesystem::path(PathOf(fileName)).filename().string() + ".tmp";
        std::error_code ec;
        for (std::filesystem::directory_iterator it(_dataDirectory, ec), end; !ec && it != end; it.increment(ec)) {
            if (!it->path().filename().string().starts_with(prefix)) continue;
            if (::unlink(it->path().c_str()) != 0 && errno != ENOENT) throw base::IOException(ErrnoText(errno));
        }
        // A listing error also ends the loop, so it is told apart from the normal end only here.
        if (ec) throw base::IOException(ec.message());
    } catch (const std::exception& e) {
        if (_logger) _logger->LogError("Error deleting temporary files of " + fileName + ": " + e.what());
    }
}

void FileStorage::Copy(const std::string& sourceFileName, const std::string& targetFileName) const {
    const std::string source = PathOf(sourceFileName);
    struct stat st {};
    if (::stat(source.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        throw FileNotFoundException("Could not find file '" + source + "'.");
    }
    std::ifstream in(source, std::ios::binary);
    if (!in) throw base::IOException("Could not open file '" + source + "'.");
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // The source has been read completely by now, so source and target may be the same file.
    ReplaceFile(targetFileName, bytes.str());
}

}  // namespace AuthClient
