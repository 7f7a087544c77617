#pragma once

#include <QString>
#include <QStringList>

#include "gateway/QBDataSet.h"
#include "gateway/RequestChannel.h"

namespace tarvolaqb {

// What VerifyFieldDefs found, for the Debug page's labels and memo.
struct FieldDefsCheck {
    bool fileMissing = false;    // "Verify File is Missing"
    bool countMismatch = false;  // "Field Count Mismatch"
    QStringList differences;     // the lines of the verification memo
};

// List queries: a query request for one object, its response turned into the
// rows of the result dataset by the object's transformation definition.
class ListQuery {
public:
    // programFolder holds the transformation and field definition files.
    ListQuery(RequestChannel& channel, QString programFolder)
        : channel_(channel), programFolder_(std::move(programFolder)) {}

    // Sends the query and fills QBDataSet. Without a transformation
    // definition the dataset stays closed. A query that never reached the
    // processor gives no rows, whatever an earlier response held.
    void RunQuery(const QString& object, const QString& filterLines);

    QBDataSet& DataSet() { return qbDataSet_; }
    const QBDataSet& DataSet() const { return qbDataSet_; }

    // The object's field definition file (object + ".txt"), written from the
    // dataset's columns only when it does not exist yet.
    void SaveFieldDefs(const QString& object) const;
    // Compares the field definition file with the dataset's columns. A size
    // that is not a whole number raises LinkError.
    FieldDefsCheck VerifyFieldDefs(const QString& object) const;

private:
    QString FieldDefsPath(const QString& object) const;

    RequestChannel& channel_;
    QString programFolder_;
    QBDataSet qbDataSet_;
};

}  // namespace tarvolaqb
