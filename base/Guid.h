#pragma once
// A 128-bit identifier. Its text is the 36-character 8-4-4-4-12 form with
// lower-case hexadecimal digits, the form the backend sends and expects.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace base {

class Guid {
public:
    Guid() = default;  // the all-zero value
    explicit Guid(const std::array<std::uint8_t, 16>& bytes) : _bytes(bytes) {}

    static Guid Empty() { return Guid(); }
    // A random (version 4) identifier.
    static Guid NewGuid();
    // Accepts "D" (hyphenated), "N" (32 digits), "B" ({...}) and "P" ((...)) forms, any letter case.
    static std::optional<Guid> TryParse(std::string_view text);
    // Throws base::FormatException on malformed text.
    static Guid Parse(std::string_view text);

    // "D" (default), "N", "B" or "P"; lower-case digits.
    std::string ToString(std::string_view format = "D") const;
    bool IsEmpty() const { return *this == Guid(); }
    const std::array<std::uint8_t, 16>& Bytes() const { return _bytes; }

    friend bool operator==(const Guid&, const Guid&) = default;
    friend auto operator<=>(const Guid&, const Guid&) = default;

private:
    std::array<std::uint8_t, 16> _bytes{};
};

}  // namespace base

template <>
struct std::hash<base::Guid> {
    std::size_t operator()(const base::Guid& g) const noexcept {
        std::size_t h = 1469598103934665603ull;
        for (auto b : g.Bytes()) h = (h ^ b) * 1099511628211ull;
        return h;
    }
};
