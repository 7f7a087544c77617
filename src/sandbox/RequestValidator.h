#pragma once

#include <pugixml.hpp>
#include <vector>

#include "sandbox/QbxmlRules.h"
#include "sandbox/QbxmlStatus.h"

namespace tarvolaqb::sandbox {

// A leaf element of a request together with the rule it matched.
struct CheckedLeaf {
    pugi::xml_node node;
    const Particle* particle;
};

// Matches a request element (e.g. <VendorAddRq>) against its content model:
// unknown elements, elements out of order, repeated or missing ones and enum
// values outside their list throw LinkError(ParseErrorMessage()), as the
// package's parser refuses them. Returns the leaves for the value checks.
std::vector<CheckedLeaf> CheckRequestStructure(const pugi::xml_node& request);

// The first leaf whose value breaks its type or length, as the package's
// status; Status::Ok() when every value converts.
Status CheckRequestValues(const std::vector<CheckedLeaf>& leaves);

}  // namespace tarvolaqb::sandbox
