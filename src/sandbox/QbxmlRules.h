#pragma once

#include <map>
#include <string>
#include <vector>

namespace tarvolaqb::sandbox {

// One particle of a request's content model, as the package's rules give it,
// already reduced to what qbXML 6.1 of the Australian edition holds.
struct Particle {
    bool isChoice = false;
    std::string name;  // element name (empty for a choice)
    std::string type;  // leaf type (STRTYPE, AMTTYPE, ...); empty for an aggregate
    int min = 1;
    int max = 1;         // -1: unbounded
    int maxLength = -1;  // characters; -1: no limit
    bool hasMinValue = false;
    long long minValue = 0;
    std::vector<std::string> enumValues;
    std::vector<Particle> children;               // an aggregate's ordered content
    std::vector<std::vector<Particle>> branches;  // a choice's ordered branches

    bool IsLeaf() const { return !isChoice && !type.empty(); }
};

// The request rules of the accounting package, loaded once from the data the
// library carries. Elements introduced after qbXML 6.1 or absent from the
// Australian edition are left out, so a request using them fails to parse as
// it does in the real package. The link's `Mobile` on vendors is kept: the
// package takes it although the published files list it for another edition.
class QbxmlRules {
public:
    static const QbxmlRules& Instance();

    // The top-level content of a request element such as "VendorAddRq";
    // nullptr for a request the package does not know.
    const std::vector<Particle>* Request(const std::string& rqName) const;
    // The ordered element names of a request's single aggregate (e.g. the
    // fields of VendorAdd), used to keep stored records in schema order.
    std::vector<std::string> FieldOrder(const std::string& rqName, const std::string& aggregate) const;
    // The particle of an aggregate's field, found by name.
    const Particle* Field(const std::string& rqName, const std::string& aggregate,
                          const std::string& field) const;

private:
    QbxmlRules();
    std::map<std::string, std::vector<Particle>> requests_;
};

}  // namespace tarvolaqb::sandbox
