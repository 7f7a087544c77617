/*
 * Keeps the stored message set per application in the message_set table. StoreMessageSet inserts,
 * or on a conflict over application overwrites set_id and responses. LastMessageSet reads the set
 * back, and ClearMessageSets deletes the application's rows.
 */
#include "sandbox/MessageSets.h"

namespace tarvolaqb::sandbox {

void StoreMessageSet(CompanyFile& file, const QString& application, const StoredMessageSet& set) {
    file.Run(QStringLiteral("INSERT INTO message_set (application, set_id, responses) VALUES (?, ?, ?) "
                            "ON CONFLICT(application) DO UPDATE SET set_id = excluded.set_id, "
                            "responses = excluded.responses"),
             {application, set.id, set.responses});
}

std::optional<StoredMessageSet> LastMessageSet(CompanyFile& file, const QString& application) {
    QSqlQuery& query = file.Run(
        QStringLiteral("SELECT set_id, responses FROM message_set WHERE application = ?"), {application});
    if (!query.next()) return std::nullopt;
    StoredMessageSet set{query.value(0).toString(), query.value(1).toString()};
    // finish releases the query once both values are copied out.
    query.finish();
    return set;
}

void ClearMessageSets(CompanyFile& file, const QString& application) {
    file.Run(QStringLiteral("DELETE FROM message_set WHERE application = ?"), {application});
}

}  // namespace tarvolaqb::sandbox
