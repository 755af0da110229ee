/*
 * Turns a service name into a complete client namespace at compile time. The macro defines a tag
 * type there and passes it to the runtime's templates; since the tag differs in each namespace, so
 * do the instantiations and any static members they have. The tag's Traits() ties those templates
 * to the service's row in the table, found by name on first use. Types that take no tag are plain
 * aliases and therefore the same type in every service: a handler for ApiException named through
 * one namespace also catches one thrown by another service's client.
 */
#pragma once
// Instantiates the REST runtime in one service client namespace:
//   TAVRO_SERVICE_CLIENT_RUNTIME(BLevelApi)
// declares Tavro::BLevelApi::Client with its own tag (own GlobalConfiguration,
// DefaultExceptionFactory, RetryConfiguration, defaults) and aliases the shared,
// stateless types. Each service has a header under sdk/client/namespaces/.
#include "sdk/client/ApiClient.h"
#include "sdk/client/ApiException.h"
#include "sdk/client/ApiResponse.h"
#include "sdk/client/ClientUtils.h"
#include "sdk/client/Configuration.h"
#include "sdk/client/CustomJsonCodec.h"
#include "sdk/client/FileParameter.h"
#include "sdk/client/HttpClient.h"
#include "sdk/client/Json.h"
#include "sdk/client/Multimap.h"
#include "sdk/client/RequestOptions.h"
#include "sdk/client/ServiceTable.h"

// Expand this at global scope and at most once per service in a translation unit, because it opens
// Tavro::Svc::Client and defines a struct there. #Svc must match a Name in the table exactly:
// BLevelApi is found, while an unlisted name still compiles and makes Traits() throw
// KeyNotFoundException when called. The static reference means a successful lookup is not
// repeated, and C++ makes its initialization thread-safe. Keep line comments out of the body: the
// backslashes join its lines before comments are removed, so one would swallow the rest of the
// macro.
#define TAVRO_SERVICE_CLIENT_RUNTIME(Svc)                                                          \
    namespace Tavro::Svc::Client {                                                                 \
    struct ServiceTag {                                                                            \
        static const ::Tavro::Runtime::ServiceTraits& Traits() {                                   \
            static const ::Tavro::Runtime::ServiceTraits& traits = ::Tavro::Runtime::ServiceTraitsOf(#Svc); \
            return traits;                                                                         \
        }                                                                                          \
    };                                                                                             \
    using IReadableConfiguration = ::Tavro::Runtime::IReadableConfiguration;                       \
    using Configuration = ::Tavro::Runtime::Configuration<ServiceTag>;                             \
    using GlobalConfiguration = ::Tavro::Runtime::GlobalConfiguration<ServiceTag>;                 \
    using ApiClient = ::Tavro::Runtime::ApiClient<ServiceTag>;                                     \
    using RetryConfiguration = ::Tavro::Runtime::RetryConfiguration<ServiceTag>;                   \
    using ClientUtils = ::Tavro::Runtime::ClientUtils<ServiceTag>;                                 \
    using ISynchronousClient = ::Tavro::Runtime::ISynchronousClient;                               \
    using IAsynchronousClient = ::Tavro::Runtime::IAsynchronousClient;                             \
    using IApiResponse = ::Tavro::Runtime::IApiResponse;                                           \
    template <typename T>                                                                          \
    using ApiResponse = ::Tavro::Runtime::ApiResponse<T>;                                          \
    using ApiException = ::Tavro::Runtime::ApiException;                                           \
    using ExceptionFactory = ::Tavro::Runtime::ExceptionFactory;                                   \
    template <typename K, typename V>                                                              \
    using Multimap = ::Tavro::Runtime::Multimap<K, V>;                                             \
    using RequestOptions = ::Tavro::Runtime::RequestOptions;                                       \
    using FileParameter = ::Tavro::Runtime::FileParameter;                                         \
    using CustomJsonCodec = ::Tavro::Runtime::CustomJsonCodec;                                     \
    using WebRequestPathBuilder = ::Tavro::Runtime::WebRequestPathBuilder;                         \
    using Cookie = ::Tavro::Runtime::Cookie;                                                       \
    using WebProxy = ::Tavro::Runtime::WebProxy;                                                   \
    using HttpClient = ::Tavro::Runtime::HttpClient;                                               \
    using HttpClientHandler = ::Tavro::Runtime::HttpClientHandler;                                 \
    using Json = ::Tavro::Runtime::Json;                                                           \
    using StringMap = ::Tavro::Runtime::StringMap;                                                 \
    using ApiDateConverter = ::Tavro::Runtime::ApiDateConverter;                                   \
    using ReadableConfigurationPtr = ::Tavro::Runtime::ReadableConfigurationPtr;                   \
    }
