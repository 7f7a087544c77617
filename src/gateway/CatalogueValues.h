#pragma once

// The module catalogue's value fields and the amount rounding live in the
// core, shared with the store and the run engine.
#include "core/ModuleCatalogue.h"
#include "core/RunHelpers.h"
