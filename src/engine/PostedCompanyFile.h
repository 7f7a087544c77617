#pragma once

#include <QHash>
#include <QString>

namespace tarvolaqb {

// The company file a batch file's postings went to, for postings the link
// remembered before it recorded their company file: the one the report of
// the newest run that took that batch file names. Empty when no run report
// in the folder names the batch file. Each file is looked up once.
class PostedCompanyFile {
public:
    explicit PostedCompanyFile(QString reportsFolder) : reportsFolder_(std::move(reportsFolder)) {}

    QString Of(const QString& batchFile);

private:
    QString reportsFolder_;
    QHash<QString, QString> known_;  // by batch file, letter case folded
};

}  // namespace tarvolaqb
