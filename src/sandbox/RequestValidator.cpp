/*
 * Checks a request element against the content model that QbxmlRules holds for its name, in two
 * passes. CheckRequestStructure walks the element children with StructureMatcher, a greedy matcher
 * over sequences, repeats and choices. It throws LinkError on any structural mismatch and collects
 * each leaf element with the Particle it matched. CheckRequestValues later runs CheckLeaf over
 * those leaves and returns the first type or length error as a Status, so a bad value is answered
 * per request rather than failing the document.
 */
#include "sandbox/RequestValidator.h"

#include <QDate>
#include <QRegularExpression>
#include <algorithm>
#include <set>

#include "core/LinkError.h"

namespace tarvolaqb::sandbox {
namespace {

[[noreturn]] void ParseFailure() {
    throw LinkError(ParseErrorMessage());
}

// Only element children take part in matching; text, comments and processing instructions between
// them are ignored.
std::vector<pugi::xml_node> ElementChildren(const pugi::xml_node& node) {
    std::vector<pugi::xml_node> children;
    for (pugi::xml_node child : node.children())
        if (child.type() == pugi::node_element) children.push_back(child);
    return children;
}

// The element names a sequence of particles can begin with; `nullable` tells
// whether the whole sequence may be empty.
void FirstNames(const std::vector<Particle>& sequence, std::set<std::string>& names, bool& nullable) {
    // Stops at the first particle that cannot be empty, since no later particle can begin the
    // sequence. Example: [A min 0, B min 1, C] gives {A, B} and sets nullable to false. The caller
    // must pass nullable as true; it stays true only when every particle may be empty.
    for (const Particle& particle : sequence) {
        bool particleNullable = particle.min == 0;
        if (particle.isChoice) {
            for (const auto& branch : particle.branches) {
                bool branchNullable = true;
                // Each branch's emptiness is judged on its own, so a single branch that may be
                // empty makes the whole choice optional.
                FirstNames(branch, names, branchNullable);
                particleNullable = particleNullable || branchNullable;
            }
        } else {
            names.insert(particle.name);
        }
        if (!particleNullable) {
            nullable = false;
            return;
        }
    }
}

// Matching is greedy and never backtracks: each particle takes as many fitting nodes as its max
// allows before the next particle is tried.
class StructureMatcher {
public:
    std::vector<CheckedLeaf> leaves;

    // For a leaf, element children are not allowed, and when an enum list exists the raw,
    // untrimmed text must equal one of its values. For an aggregate, the children must match the
    // particle's sequence and be used up entirely.
    void MatchElement(const Particle& particle, const pugi::xml_node& node) {
        const std::vector<pugi::xml_node> children = ElementChildren(node);
        if (particle.IsLeaf()) {
            if (!children.empty()) ParseFailure();
            if (!particle.enumValues.empty() &&
                std::find(particle.enumValues.begin(), particle.enumValues.end(), node.text().get()) ==
                    particle.enumValues.end())
                ParseFailure();
            leaves.push_back({node, &particle});
            return;
        }
        std::size_t pos = 0;
        MatchSequence(particle.children, children, pos);
        if (pos != children.size()) ParseFailure();
    }

    // `pos` advances past whatever matched, and unmatched nodes are left for the caller's size
    // check. Example: a max-1 element written twice leaves the second copy, which then fails
    // unless a later particle takes it.
    void MatchSequence(const std::vector<Particle>& sequence, const std::vector<pugi::xml_node>& nodes,
                       std::size_t& pos) {
        for (const Particle& particle : sequence) {
            int count = 0;
            if (particle.isChoice) {
                count = MatchChoice(particle, nodes, pos);
            } else {
                while (pos < nodes.size() && particle.name == nodes[pos].name() &&
                       (particle.max < 0 || count < particle.max)) {
                    MatchElement(particle, nodes[pos]);
                    ++pos;
                    ++count;
                }
                // Only a plain element's minimum is checked here; MatchChoice handles a choice's
                // minimum itself.
                if (count < particle.min) ParseFailure();
            }
        }
    }

private:
    // Each round takes the first branch whose possible first names include the current node's name
    // and matches that branch's sequence. Rounds end at the choice's max, or when no branch fits.
    int MatchChoice(const Particle& choice, const std::vector<pugi::xml_node>& nodes, std::size_t& pos) {
        int count = 0;
        while (pos < nodes.size() && (choice.max < 0 || count < choice.max)) {
            const std::vector<Particle>* taken = nullptr;
            for (const auto& branch : choice.branches) {
                std::set<std::string> names;
                bool nullable = true;
                FirstNames(branch, names, nullable);
                if (names.count(nodes[pos].name())) {
                    taken = &branch;
                    break;
                }
            }
            if (!taken) break;
            MatchSequence(*taken, nodes, pos);
            ++count;
        }
        // Too few rounds are still accepted when some branch may be empty, since that branch can
        // match nothing. First names are recomputed on each call.
        if (count < choice.min) {
            bool anyNullable = false;
            for (const auto& branch : choice.branches) {
                std::set<std::string> names;
                bool nullable = true;
                FirstNames(branch, names, nullable);
                anyNullable = anyNullable || nullable;
            }
            if (!anyNullable) ParseFailure();
        }
        return count;
    }
};

// The pattern is compiled anew on every call.
bool Matches(const char* pattern, const QString& value) {
    return QRegularExpression(QString::fromLatin1(pattern)).match(value).hasMatch();
}

// Types not listed here pass unchecked, as do strings without a maxLength. String length counts
// QString UTF-16 units.
Status CheckLeaf(const Particle& particle, const QString& value) {
    const QString field = QString::fromStdString(particle.name);
    const std::string& type = particle.type;
    if (type == "STRTYPE") {
        if (particle.maxLength >= 0 && value.size() > particle.maxLength) return StringTooLong(value, field);
    } else if (type == "IDTYPE") {
        if (value.isEmpty() || value.contains(QLatin1Char(' '))) return InvalidObjectId(value, field);
    } else if (type == "BOOLTYPE") {
        if (value != QLatin1String("true") && value != QLatin1String("false"))
            return BadBoolean(value, field);
    } else if (type == "DATETYPE" || type == "DATETIMETYPE") {
        const bool shaped =
            Matches(type == "DATETYPE" ? R"(^\d{4}-\d{2}-\d{2}$)"
                                       : R"(^\d{4}-\d{2}-\d{2}(T\d{2}:\d{2}:\d{2}([+-]\d{2}:\d{2}|Z)?)?$)",
                    value);
        // The date part must also be a real calendar date: month 13 fits the pattern but QDate
        // rejects it. The time part is checked only for its shape.
        if (!shaped || !QDate::fromString(value.left(10), QStringLiteral("yyyy-MM-dd")).isValid())
            return BadDate(value, field);
    } else if (type == "AMTTYPE") {
        // At most two decimals, so 12.345 fails; a leading plus sign and thousands separators also
        // fail.
        if (!Matches(R"(^-?\d+(\.\d{1,2})?$)", value))
            return BadNumber(QStringLiteral("amount"), value, field);
    } else if (type == "PRICETYPE" || type == "QUANTYPE") {
        if (!Matches(R"(^-?\d+(\.\d{1,5})?$)", value))
            return BadNumber(QString::fromStdString(type == "PRICETYPE" ? "price" : "quantity"), value,
                             field);
    } else if (type == "PERCENTTYPE" || type == "FLOATTYPE") {
        if (!Matches(R"(^-?\d+(\.\d+)?$)", value)) return BadNumber(QStringLiteral("number"), value, field);
    } else if (type == "INTTYPE") {
        // A digit string too large for qlonglong converts to 0 in the minimum comparison.
        if (!Matches(R"(^-?\d+$)", value) || (particle.hasMinValue && value.toLongLong() < particle.minValue))
            return BadNumber(QStringLiteral("integer"), value, field);
    } else if (type == "GUIDTYPE") {
        // A malformed GUID throws for the whole document instead of returning a status. A bare 0
        // is accepted besides the braced form.
        if (!Matches(
                R"(^(\{[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\}|0)$)",
                value))
            ParseFailure();
    }
    return Status::Ok();
}

}  // namespace

// A request name with no rules throws. After the sequence, any element left over, whether unknown
// or out of order, throws.
std::vector<CheckedLeaf> CheckRequestStructure(const pugi::xml_node& request) {
    const std::vector<Particle>* content = QbxmlRules::Instance().Request(request.name());
    if (!content) ParseFailure();
    StructureMatcher matcher;
    const std::vector<pugi::xml_node> children = ElementChildren(request);
    std::size_t pos = 0;
    matcher.MatchSequence(*content, children, pos);
    if (pos != children.size()) ParseFailure();
    return matcher.leaves;
}

Status CheckRequestValues(const std::vector<CheckedLeaf>& leaves) {
    // Leaves are checked in the order the matcher collected them, which is document order, so the
    // first bad value reported is the earliest one.
    for (const CheckedLeaf& leaf : leaves) {
        Status status = CheckLeaf(*leaf.particle, QString::fromUtf8(leaf.node.text().get()));
        if (status.IsError()) return status;
    }
    return Status::Ok();
}

}  // namespace tarvolaqb::sandbox
