/*
 * Turns a status code and error message into a fix hint, using rules parsed once from the embedded
 * JSON's "hints" array. Each rule holds status codes, a regular expression, named captures it
 * needs and a template. MatchHint tries the rules in file order and fills in the first one that
 * fits; when none fits, it returns the trimmed message.
 */
#include "report/FixHints.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QRegularExpression>
#include <QStringList>
#include <cstddef>

namespace tarvolaqb {

extern const unsigned char kFixHintsJson[];
extern const std::size_t kFixHintsJsonSize;

namespace {

struct HintRule {
    QStringList statusCodes;  // empty: any code
    QRegularExpression pattern;
    QStringList needs;
    QString hint;
};

QList<HintRule> LoadRules() {
    const QByteArray bytes(reinterpret_cast<const char*>(kFixHintsJson),
                           static_cast<qsizetype>(kFixHintsJsonSize));
    QList<HintRule> rules;
    for (const QJsonValue& value :
         QJsonDocument::fromJson(bytes).object().value(QStringLiteral("hints")).toArray()) {
        const QJsonObject entry = value.toObject();
        HintRule rule;
        // A rule with no statusCodes, or with an empty array, matches any status code.
        if (entry.contains(QStringLiteral("statusCodes")))
            for (const QJsonValue& code : entry.value(QStringLiteral("statusCodes")).toArray())
                rule.statusCodes.append(code.toString());
        else
            rule.statusCodes.clear();
        // An invalid pattern never matches, so its rule is skipped.
        rule.pattern = QRegularExpression(entry.value(QStringLiteral("pattern")).toString());
        for (const QJsonValue& need : entry.value(QStringLiteral("needs")).toArray())
            rule.needs.append(need.toString());
        rule.hint = entry.value(QStringLiteral("hint")).toString();
        rules.append(rule);
    }
    return rules;
}

const QList<HintRule>& Rules() {
    // Parsed on the first call and kept for the life of the process.
    static const QList<HintRule> rules = LoadRules();
    return rules;
}

bool CodeMatches(const HintRule& rule, const QString& statusCode) {
    // The incoming code is trimmed before it is compared.
    return rule.statusCodes.isEmpty() || rule.statusCodes.contains(statusCode.trimmed());
}

}  // namespace

// The first entry that answers.
QString MatchHint(const QString& statusCode, const QString& message, const HintContext& context) {
    for (const HintRule& rule : Rules()) {
        if (!CodeMatches(rule, statusCode)) continue;
        const QRegularExpressionMatch match = rule.pattern.match(message);
        if (!match.hasMatch()) continue;
        QHash<QString, QString> values;
        // The unnamed groups, which come back as empty names, are skipped.
        for (const QString& group : rule.pattern.namedCaptureGroups())
            if (!group.isEmpty()) values.insert(group, match.captured(group));
        // With a callback and a "name" capture, such as "6100 Freight", {costCentre} becomes the
        // callback's answer for that name, replacing any captured group of that name.
        if (context.costCentreOfAccount && values.contains(QStringLiteral("name")))
            values.insert(QStringLiteral("costCentre"),
                          context.costCentreOfAccount(values.value(QStringLiteral("name"))));
        bool complete = true;
        // A rule is passed over when any needed value is blank, including a costCentre the
        // callback leaves empty.
        for (const QString& need : rule.needs) complete = complete && !values.value(need).trimmed().isEmpty();
        if (!complete) continue;
        // Added after the needs check; {message} is the whole trimmed message, replacing any group
        // of that name.
        values.insert(QStringLiteral("message"), message.trimmed());
        QString hint = rule.hint;
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            hint.replace(QLatin1Char('{') + it.key() + QLatin1Char('}'), it.value());
        return hint;
    }
    return message.trimmed();
}

QString FixHint(const QString& statusCode, const QString& message, const HintContext& context) {
    return MatchHint(statusCode, message, context);
}

QString AlreadyPostedHint() {
    // Read once from the "alreadyPosted" key of the same embedded JSON.
    static const QString hint = [] {
        const QByteArray bytes(reinterpret_cast<const char*>(kFixHintsJson),
                               static_cast<qsizetype>(kFixHintsJsonSize));
        return QJsonDocument::fromJson(bytes).object().value(QStringLiteral("alreadyPosted")).toString();
    }();
    return hint;
}

}  // namespace tarvolaqb
