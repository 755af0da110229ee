#pragma once
// The generated service clients behind the client core's service faces.
namespace Tavro::CoreModels {

// Installs the generated clients as the process's backend unless one is
// installed already (tests install their own first).
void InstallGeneratedBackendIfNone();

}  // namespace Tavro::CoreModels
