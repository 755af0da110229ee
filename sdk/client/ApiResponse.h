/*
 * Keeps the outcome of one HTTP call under two views: the template holds the data as T, while the
 * interface lets code that doesn't know T read it as std::any next to its type. Status, data,
 * headers and raw text are fixed at construction; reason text and cookies start empty and come
 * later through setters. The shorter constructors delegate towards the four-argument one, so a
 * part left out becomes a null pointer or an empty optional.
 */
#pragma once
// The typed result of one call: status, headers, decoded data, reason phrase,
// cookies and the body text as received; IApiResponse is its untyped face for
// exception factories.
#include <any>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <typeinfo>

#include "sdk/client/Http.h"
#include "sdk/client/Multimap.h"

namespace Tavro::Runtime {

using HeaderMultimap = Multimap<std::string, std::string>;
using HeaderMultimapPtr = std::shared_ptr<HeaderMultimap>;
using CookieListPtr = std::shared_ptr<CookieList>;

class IApiResponse {
public:
    virtual ~IApiResponse() = default;
    virtual std::type_index ResponseType() const = 0;
    // The data as an untyped value (an object type's very pointer; a copy of a value type).
    virtual std::any Content() const = 0;
    virtual int StatusCode() const = 0;
    // Null when the response was built without headers. The map behind the pointer is shared, not
    // copied, so a change made through any holder shows here too.
    virtual const HeaderMultimapPtr& Headers() const = 0;
    virtual const std::optional<std::string>& ErrorText() const = 0;
    virtual void ErrorText(std::optional<std::string> value) = 0;
    virtual const CookieListPtr& Cookies() const = 0;
    virtual void Cookies(CookieListPtr value) = 0;
    virtual const std::optional<std::string>& RawContent() const = 0;
};

template <typename T>
class ApiResponse : public IApiResponse {
public:
    ApiResponse(int statusCode, HeaderMultimapPtr headers, T data, std::optional<std::string> rawContent)
        : _statusCode(statusCode), _headers(std::move(headers)), _data(std::move(data)), _rawContent(std::move(rawContent)) {}
    ApiResponse(int statusCode, HeaderMultimapPtr headers, T data)
        : ApiResponse(statusCode, std::move(headers), std::move(data), std::nullopt) {}
    ApiResponse(int statusCode, T data, std::optional<std::string> rawContent)
        : ApiResponse(statusCode, nullptr, std::move(data), std::move(rawContent)) {}
    // The empty optional is spelled with its full type so that it matches the raw-text overload
    // exactly, without a conversion that could compete with the headers overload.
    ApiResponse(int statusCode, T data) : ApiResponse(statusCode, std::move(data), std::optional<std::string>()) {}

    const T& Data() const { return _data; }

    std::type_index ResponseType() const override { return typeid(T); }
    // The any holds exactly T, so a reader has to any_cast to that same type, and T must be
    // copyable.
    std::any Content() const override { return _data; }
    int StatusCode() const override { return _statusCode; }
    const HeaderMultimapPtr& Headers() const override { return _headers; }
    const std::optional<std::string>& ErrorText() const override { return _errorText; }
    void ErrorText(std::optional<std::string> value) override { _errorText = std::move(value); }
    const CookieListPtr& Cookies() const override { return _cookies; }
    void Cookies(CookieListPtr value) override { _cookies = std::move(value); }
    const std::optional<std::string>& RawContent() const override { return _rawContent; }

private:
    int _statusCode;
    HeaderMultimapPtr _headers;
    T _data;
    std::optional<std::string> _errorText;
    CookieListPtr _cookies;
    std::optional<std::string> _rawContent;
};

}  // namespace Tavro::Runtime
