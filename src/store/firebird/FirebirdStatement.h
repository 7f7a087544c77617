#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <vector>

#include "store/firebird/FirebirdClient.h"
#include "store/firebird/FirebirdValues.h"
#include "store/firebird/SqlRows.h"

namespace tarvolaqb::firebird {

// One prepared statement with named parameters. Values are bound by name
// (letter case ignored); a parameter without a value is sent as null. The
// statement can be run again and again, in any transaction of its connection.
class FirebirdStatement {
public:
    FirebirdStatement(Firebird::IAttachment* attachment, Firebird::ITransaction* transaction,
                      const QString& sql);
    ~FirebirdStatement();
    FirebirdStatement(const FirebirdStatement&) = delete;
    FirebirdStatement& operator=(const FirebirdStatement&) = delete;

    const QString& Sql() const { return sql_; }
    // The parameter names in marker order (upper case; a name used twice appears twice).
    const QStringList& ParameterNames() const { return names_; }
    bool IsQuery() const { return isQuery_; }
    bool IsSchemaChange() const { return isDdl_; }

    // Runs a statement that returns no rows; the count of rows it changed.
    qint64 Execute(Firebird::ITransaction* transaction, const QVariantMap& params);
    // The same with the values in marker order (for a run of many rows).
    qint64 Execute(Firebird::ITransaction* transaction, const QVariantList& values);
    // Runs a query and fetches every row.
    SqlRows Select(Firebird::ITransaction* transaction, const QVariantMap& params);

private:
    void Bind(const QVariantMap& params);
    void Bind(const QVariantList& values);
    qint64 Run(Firebird::ITransaction* transaction);
    void RebuildInput(const std::vector<ValueSlot>& slots);
    QByteArray ReadBlob(Firebird::ITransaction* transaction, const unsigned char* blobId);

    Firebird::IAttachment* attachment_;
    QString sql_;
    QStringList names_;
    Ref<Firebird::IStatement> statement_;
    bool isQuery_ = false;
    bool isDdl_ = false;

    std::vector<ValueSlot> declaredIn_;
    std::vector<ValueSlot> boundIn_;
    Ref<Firebird::IMessageMetadata> inMeta_;
    std::vector<unsigned char> inBuffer_;
    std::vector<unsigned> inOffsets_;
    std::vector<unsigned> inNullOffsets_;

    std::vector<ValueSlot> out_;
    QStringList outNames_;
    Ref<Firebird::IMessageMetadata> outMeta_;
    std::vector<unsigned char> outBuffer_;
};

}  // namespace tarvolaqb::firebird
