#pragma once

// The module catalogue's value field and RoundAmount live in the core, which
// every subsystem shares; this header keeps the gateway's includes working.
#include "core/ModuleCatalogue.h"
#include "core/RunHelpers.h"
