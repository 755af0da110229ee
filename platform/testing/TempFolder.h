/*
 * Each object owns one uniquely named directory for its lifetime: the constructor makes it, the
 * destructor deletes the tree, and the file helpers resolve names against it.
 */
#pragma once
// Test support: a fresh folder under the system's temporary folder, removed
// with everything in it when the test ends; reads and writes whole files.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform::fixtures {

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quarry-test-XXXXXX").string();
        // mkdtemp rewrites the six X's of the buffer in place, so the name in `pattern` is final
        // only after this call.
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        // The error_code overload reports failure through `ec` instead of throwing, which a
        // destructor must not do.
        std::filesystem::remove_all(path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::filesystem::path File(const std::string& name) const { return path / name; }
    bool Exists(const std::string& name) const { return std::filesystem::exists(File(name)); }
    std::string Read(const std::string& name) const {
        std::ifstream in(File(name), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::vector<std::string> Lines(const std::string& name) const {
        std::vector<std::string> lines;
        std::istringstream in(Read(name));
        // A final newline adds no empty entry, while inner blank lines are kept: "a\n\nb\n" gives
        // "a", "", "b".
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream out(File(name), std::ios::binary | std::ios::trunc);
        out << text;
    }

    std::filesystem::path path;
};

}  // namespace platform::fixtures
