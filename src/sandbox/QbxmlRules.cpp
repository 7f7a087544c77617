/*
 * Builds, once per process, a table of each request's content model from the JSON rules linked
 * into the library, pruned to what qbXML 6.1 of the kEdition edition holds. The constructor walks
 * the "requests" object and turns each request's "children" array into Particle trees through the
 * mutually recursive ReadParticles and ReadParticle, which test every particle with
 * InTargetSchema. Instance hands out the one shared table, and Request, Field and FieldOrder only
 * read it afterwards.
 */
#include "sandbox/QbxmlRules.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include "core/LinkError.h"

namespace tarvolaqb::sandbox {

extern const unsigned char kQbxmlRulesJson[];
extern const std::size_t kQbxmlRulesJsonSize;

namespace {

const char* const kEdition = "QBAU";

// "6.1" -> 601: versions compare as major * 100 + minor.
int VersionNumber(const QString& version) {
    const QStringList parts = version.split(QLatin1Char('.'));
    // value(1) yields an empty string when there is no minor part, which reads as 0: "6" gives
    // 600, and "13.0" gives 1300, which is above 601 and so is excluded.
    return parts.value(0).toInt() * 100 + parts.value(1).toInt();
}

bool InTargetSchema(const QJsonObject& json, const std::string& rqName) {
    // The version test runs first, so even a Mobile element is dropped if its "since" is later
    // than 6.1.
    if (json.contains(QLatin1String("since")) &&
        VersionNumber(json.value(QLatin1String("since")).toString()) > VersionNumber(QStringLiteral("6.1")))
        return false;
    const QJsonArray notIn = json.value(QLatin1String("notIn")).toArray();
    if (!notIn.contains(QLatin1String(kEdition))) return true;
    const bool vendorRequest = rqName == "VendorAddRq" || rqName == "VendorModRq";
    return vendorRequest && json.value(QLatin1String("name")).toString() == QLatin1String("Mobile");
}

std::vector<Particle> ReadParticles(const QJsonArray& array, const std::string& rqName);

bool ReadParticle(const QJsonObject& json, const std::string& rqName, Particle& particle) {
    if (!InTargetSchema(json, rqName)) return false;
    // An absent "min" or "max" yields an undefined value, so toInt falls back to 1; only an
    // explicit JSON null for "max" gives -1.
    particle.min = json.value(QLatin1String("min")).toInt(1);
    const QJsonValue max = json.value(QLatin1String("max"));
    particle.max = max.isNull() ? -1 : max.toInt(1);
    // A choice keeps only the branches that are still non-empty after pruning, and it is dropped
    // when no branch survives, so no empty choice reaches the table.
    if (json.contains(QLatin1String("choice"))) {
        particle.isChoice = true;
        for (const QJsonValue& branch : json.value(QLatin1String("choice")).toArray()) {
            std::vector<Particle> kept = ReadParticles(branch.toArray(), rqName);
            if (!kept.empty()) particle.branches.push_back(std::move(kept));
        }
        return !particle.branches.empty();
    }
    particle.name = json.value(QLatin1String("name")).toString().toStdString();
    particle.type = json.value(QLatin1String("type")).toString().toStdString();
    const QJsonObject lengths = json.value(QLatin1String("maxLengthByEdition")).toObject();
    if (lengths.contains(QLatin1String(kEdition)))
        particle.maxLength = lengths.value(QLatin1String(kEdition)).toInt();
    else if (lengths.contains(QLatin1String("ALL")))
        particle.maxLength = lengths.value(QLatin1String("ALL")).toInt();
    if (json.contains(QLatin1String("minValue"))) {
        particle.hasMinValue = true;
        particle.minValue = json.value(QLatin1String("minValue")).toInteger();
    }
    for (const QJsonValue& value : json.value(QLatin1String("enum")).toArray())
        particle.enumValues.push_back(value.toString().toStdString());
    particle.children = ReadParticles(json.value(QLatin1String("children")).toArray(), rqName);
    return true;
}

std::vector<Particle> ReadParticles(const QJsonArray& array, const std::string& rqName) {
    std::vector<Particle> particles;
    for (const QJsonValue& value : array) {
        Particle particle;
        if (ReadParticle(value.toObject(), rqName, particle)) particles.push_back(std::move(particle));
    }
    return particles;
}

}  // namespace

QbxmlRules::QbxmlRules() {
    // fromRawData wraps the linked static array without copying it, and the array outlives the
    // parse.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(kQbxmlRulesJson),
                                                     qsizetype(kQbxmlRulesJsonSize));
    const QJsonObject requests =
        QJsonDocument::fromJson(bytes).object().value(QLatin1String("requests")).toObject();
    // A document that fails to parse yields an empty object, so malformed data and a missing
    // "requests" key both end here in LinkError.
    if (requests.isEmpty()) throw LinkError(QStringLiteral("The sandbox's qbXML request rules are missing."));
    for (auto it = requests.begin(); it != requests.end(); ++it) {
        const std::string rqName = it.key().toStdString();
        requests_[rqName] =
            ReadParticles(it.value().toObject().value(QLatin1String("children")).toArray(), rqName);
    }
}

const QbxmlRules& QbxmlRules::Instance() {
    // The table is built on the first call. A LinkError from the constructor reaches that caller,
    // and under C++ static-initialisation rules the next call tries again.
    static const QbxmlRules rules;
    return rules;
}

const std::vector<Particle>* QbxmlRules::Request(const std::string& rqName) const {
    const auto it = requests_.find(rqName);
    return it == requests_.end() ? nullptr : &it->second;
}

const Particle* QbxmlRules::Field(const std::string& rqName, const std::string& aggregate,
                                  const std::string& field) const {
    const std::vector<Particle>* content = Request(rqName);
    if (!content) return nullptr;
    for (const Particle& top : *content) {
        // Only the direct children of a top-level particle named aggregate are searched, so a
        // field held inside a choice's branches is not found.
        if (top.name != aggregate) continue;
        for (const Particle& child : top.children)
            if (child.name == field) return &child;
    }
    return nullptr;
}

std::vector<std::string> QbxmlRules::FieldOrder(const std::string& rqName,
                                                const std::string& aggregate) const {
    std::vector<std::string> order;
    const std::vector<Particle>* content = Request(rqName);
    if (!content) return order;
    // Choice particles are skipped, so elements that appear only inside a choice are absent from
    // the order.
    for (const Particle& top : *content)
        if (top.name == aggregate)
            for (const Particle& child : top.children)
                if (!child.isChoice) order.push_back(child.name);
    return order;
}

}  // namespace tarvolaqb::sandbox
