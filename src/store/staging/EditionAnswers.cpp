/*
 * Keeps, per company file and element, whether the package refused that element the last time it
 * was asked, in the LINKEDITION table. CreateEditionAnswersTable makes the table.
 * RememberEditionAnswer and EditionRefused treat a missing table as having nothing to store or
 * read. So a database without the table silently forgets answers instead of failing.
 */
#include "store/staging/EditionAnswers.h"

#include "store/staging/StagingDatabase.h"

namespace tarvolaqb {

void CreateEditionAnswersTable(StagingDatabase& db) {
    // Safe to call on every start: an existing table is left as it is.
    if (db.TableExists(QString::fromLatin1(kEditionAnswersTable))) return;
    db.Execute(
        QStringLiteral("CREATE TABLE LINKEDITION (\n"
                       "COMPANYFILE VARCHAR(1024) NOT NULL,\n"
                       "ELEMENT     VARCHAR(31) NOT NULL,\n"
                       "REFUSED     SMALLINT NOT NULL,\n"
                       "ASKEDAT     TIMESTAMP NOT NULL)"));
}

void RememberEditionAnswer(StagingDatabase& db, const QString& companyFile, const QString& element,
                           bool refused, const QDateTime& at) {
    if (!db.TableExists(QString::fromLatin1(kEditionAnswersTable))) return;
    // The company file is matched without regard to letter case, the element exactly, in both the
    // delete and the select.
    const QVariantMap key{{QStringLiteral("F"), companyFile}, {QStringLiteral("E"), element}};
    // Delete then insert keeps at most one row per company file and element, so the select below
    // sees a single answer.
    db.Execute(
        QStringLiteral("delete from LINKEDITION where upper(COMPANYFILE) = upper(:F) and ELEMENT = :E"), key);
    QVariantMap row = key;
    row.insert(QStringLiteral("R"), refused ? 1 : 0);
    row.insert(QStringLiteral("AT"), at);
    db.Execute(
        QStringLiteral(
            "insert into LINKEDITION (COMPANYFILE, ELEMENT, REFUSED, ASKEDAT) values (:F, :E, :R, :AT)"),
        row);
}

// A missing table and a pair never asked both give nullopt.
std::optional<bool> EditionRefused(StagingDatabase& db, const QString& companyFile, const QString& element) {
    if (!db.TableExists(QString::fromLatin1(kEditionAnswersTable))) return std::nullopt;
    const SqlRows rows = db.Select(
        QStringLiteral(
            "select REFUSED from LINKEDITION where upper(COMPANYFILE) = upper(:F) and ELEMENT = :E"),
        {{QStringLiteral("F"), companyFile}, {QStringLiteral("E"), element}});
    if (rows.size() == 0) return std::nullopt;
    // Any non-zero REFUSED counts as refused.
    return rows.Row(0).value(0).toInt() != 0;
}

}  // namespace tarvolaqb
