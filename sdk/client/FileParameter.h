#pragma once
// One file of a request (a multipart part or a raw body) or of a response: a
// stream with a file name and a media type. It refers to its stream and never
// closes it.
#include <fstream>
#include <istream>
#include <memory>
#include <string>

#include "sdk/client/Json.h"

namespace Tavro::Runtime {

// A stream opened on a file, which remembers the path it was opened with.
class FileStream : public std::fstream {
public:
    FileStream(std::string path, std::ios::openmode mode = std::ios::in | std::ios::binary)
        : std::fstream(path, mode), _path(std::move(path)) {}
    const std::string& Path() const { return _path; }

private:
    std::string _path;
};

class FileParameter {
public:
    std::string Name = "no_name_provided";
    std::string ContentType = "application/octet-stream";
    std::shared_ptr<std::istream> Content;

    // A file stream gives its path as the name (directories included); any other keeps the default.
    FileParameter(std::shared_ptr<std::istream> content) : Content(std::move(content)) {  // NOLINT: implicit
        if (auto* file = dynamic_cast<FileStream*>(Content.get())) Name = file->Path();
    }
    FileParameter(std::string filename, std::shared_ptr<std::istream> content)
        : Name(std::move(filename)), Content(std::move(content)) {}
    FileParameter(std::string filename, std::string contentType, std::shared_ptr<std::istream> content)
        : Name(std::move(filename)), ContentType(std::move(contentType)), Content(std::move(content)) {}
};

using FileParameterPtr = std::shared_ptr<FileParameter>;

// A file member of a model travels outside JSON: it is written as null and cannot be read.
template <>
struct JsonTraits<FileParameterPtr> {
    static Json Write(const FileParameterPtr&, const JsonSerializerSettings&) { return nullptr; }
    static FileParameterPtr Read(const Json& j, const JsonSerializerSettings&) {
        if (j.is_null()) return nullptr;
        throw JsonException("A file cannot be read from JSON.");
    }
    static bool IsNull(const FileParameterPtr& v) { return v == nullptr; }
};

}  // namespace Tavro::Runtime
