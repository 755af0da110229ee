#pragma once
// The base of a composed schema (a body that is one of several models). Every
// service's Model namespace names it; no model of these services derives from
// it, so the codec never meets one.
#include <any>
#include <string>
#include <utility>

#include "sdk/client/Json.h"

namespace Tavro::Services {

class AbstractApiSchema {
public:
    virtual ~AbstractApiSchema() = default;

    virtual std::any ActualInstance() const = 0;
    virtual void ActualInstance(std::any value) = 0;
    virtual std::string ToJson() const = 0;

    bool IsNullable() const { return _isNullable; }
    const std::string& SchemaType() const { return _schemaType; }

    // Reading with these refuses members the target does not know; the second set ignores them.
    static const Tavro::Runtime::JsonSerializerSettings& SerializerSettings() {
        static const Tavro::Runtime::JsonSerializerSettings settings;
        return settings;
    }
    static const Tavro::Runtime::JsonSerializerSettings& AdditionalPropertiesSerializerSettings() {
        static const Tavro::Runtime::JsonSerializerSettings settings;
        return settings;
    }

protected:
    AbstractApiSchema() = default;
    void IsNullable(bool value) { _isNullable = value; }
    void SchemaType(std::string value) { _schemaType = std::move(value); }

private:
    bool _isNullable = false;
    std::string _schemaType;
};

}  // namespace Tavro::Services
