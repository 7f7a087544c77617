/*
 * Builds the three mapping tables and the three ERP lookup tables with their column layouts, and
 * wires up the mapping tables' hooks. beforePost checks a row before it is stored, and afterChange
 * rewrites the table's file in the program folder. Lookup tables open at construction and are
 * filled from the Pending folder by LoadLookupFiles; LoadMappingFiles opens the mapping tables.
 * The Get methods answer through Index caches, which are rebuilt only when a table's generation
 * changes.
 */
#include "settings/CodeMappings.h"

#include <QDir>
#include <QFile>

#include "core/LinkError.h"
#include "settings/LookupFiles.h"
#include "settings/TableFiles.h"

namespace tarvolaqb {

namespace {

// Lookup tables pass no label, so it defaults to empty.
TextColumn Column(const char* name, int width, const char* label = "") {
    return {QString::fromLatin1(name), width, QString::fromLatin1(label)};
}

}  // namespace

QString TarvolaCodeMissingMessage() {
    return QStringLiteral("Please select a Tarvola Code for this row before saving it");
}

QString TaxCodeTooLongMessage() {
    return QStringLiteral(
        "Reckon will not accept a Tax Code longer than 3 characters when importing, please select another");
}

CodeMappings::CodeMappings(QString programFolder)
    : programFolder_(std::move(programFolder)),
      accounts_(QStringLiteral("accmap.cfg"),
                {Column("TarvolaCode", 50, "Tarvola Code"), Column("QBCode", 159, "Reckon Code"),
                 Column("AccountType", 31, "Account Type (Reference Only)"),
                 Column("AccountClass", 159, "Account Class")},
                0),
      taxCodes_(QStringLiteral("taxmap.cfg"),
                {Column("TarvolaCode", 10, "Tarvola Code"), Column("QBCode", 5, "Reckon Code"),
                 Column("SalesTaxItem", 31, "Sales Tax Item (Reference Only)")}),
      terms_(QStringLiteral("termsmap.cfg"),
             {Column("TarvolaCode", 20, "Tarvola Code"), Column("QBCode", 30, "Reckon Code")}),
      costCentres_(QString::fromLatin1(kCostCentreLookupFile),
                   {Column("CostCentreCode", 50), Column("CostCentreDescription", 100)}, 0),
      taxCodeLookup_(QString::fromLatin1(kTaxCodeLookupFile),
                     {Column("TaxCode", 10), Column("CodeDescription", 50)}),
      creditTermsLookup_(QString::fromLatin1(kCreditTermsLookupFile),
                         {Column("CreditTerm", 20), Column("TermDescription", 50)}) {
    // The hooks capture this, so each table saves through the CodeMappings that built it.
    const auto save = [this](const TextTable& table) { SaveTextTable(table, FilePath(table)); };
    accounts_.afterChange = save;
    taxCodes_.afterChange = save;
    terms_.afterChange = save;
    // A row without its ERP code maps nothing, and a batch row with an empty
    // code would find it: such a row stays in edit instead of being saved.
    const auto requireCode = [](const TextTable& table) {
        if (table.EditValue(QStringLiteral("TarvolaCode")).trimmed().isEmpty())
            throw LinkError(TarvolaCodeMissingMessage());
    };
    accounts_.beforePost = requireCode;
    terms_.beforePost = requireCode;
    // Tax codes add Reckon's limit after the shared check. A four-character QBCode such as "GSTX"
    // is refused, and the length is counted without trimming.
    taxCodes_.beforePost = [requireCode](const TextTable& table) {
        requireCode(table);
        if (table.EditValue(QStringLiteral("QBCode")).size() > 3) throw LinkError(TaxCodeTooLongMessage());
    };
    // Only the lookup tables open here; the mapping tables open in LoadMappingFiles.
    for (TextTable* lookup : {&costCentres_, &taxCodeLookup_, &creditTermsLookup_}) lookup->Open();
}

QString CodeMappings::FilePath(const TextTable& table) const {
    return QDir(programFolder_).filePath(table.Name());
}

void CodeMappings::LoadLookupFiles(const QString& sPendingFolder) {
    // All three flags are cleared first, so if a load below ends in an exception, the tables it
    // did not reach read as unavailable.
    costCentresAvailable_ = taxCodesAvailable_ = creditTermsAvailable_ = false;
    costCentresAvailable_ = LoadLookup(costCentres_, sPendingFolder);
    taxCodesAvailable_ = LoadLookup(taxCodeLookup_, sPendingFolder);
    creditTermsAvailable_ = LoadLookup(creditTermsLookup_, sPendingFolder);
}

bool CodeMappings::LoadLookup(TextTable& table, const QString& sPendingFolder) {
    const QString path = TakeOverLookupFile(sPendingFolder, programFolder_, table.Name());
    // An empty path means there was no file to take over, and the table is left untouched.
    if (path.isEmpty()) return false;
    LoadTextTable(table, path);
    return true;
}

void CodeMappings::LoadMappingFiles() {
    for (TextTable* table : {&accounts_, &taxCodes_, &terms_}) LoadIfPresent(*table);
}

void CodeMappings::LoadIfPresent(TextTable& table) {
    // The table is opened whether or not its file exists; loading follows only when the file is
    // there.
    table.Open();
    if (QFile::exists(FilePath(table))) LoadTextTable(table, FilePath(table));
}

void CodeMappings::CloseForApply() {
    accounts_.Close();
    taxCodes_.Close();
}

void CodeMappings::AddCostCentreMappings() {
    // Nothing is seeded without loaded cost centres, or while the account mappings are closed.
    if (!costCentresAvailable_ || !accounts_.IsOpen()) return;
    // A row left in edit is stored first, as any other change of row would;
    // one that may not be stored yet stays in edit, and the seeding waits
    // for the next visit.
    if (accounts_.EditRow() >= 0 && accounts_.EditValue(QStringLiteral("TarvolaCode")).trimmed().isEmpty())
        return;
    accounts_.Post();
    CodeIndex known;
    // The index matches account codes ignoring case, so CC1 and cc1 count as the same code.
    for (int row = 0; row < accounts_.RowCount(); ++row) known.Add(accounts_.Value(row, 0), row);
    QList<QStringList> added;
    for (int row = 0; row < costCentres_.RowCount(); ++row) {
        const QString code = costCentres_.Value(row, 0);
        if (known.Find(code) >= 0) continue;
        // Recording each added code stops a cost centre that is listed twice from adding two rows;
        // -1 marks it as not yet a table row.
        known.Add(code, -1);
        // The new row holds only the code; the Reckon code, type and class are left blank.
        added.append(QStringList{code, QString(), QString(), QString()});
    }
    accounts_.AddRows(added);
}

QString CodeMappings::PreRunMappingProblem() const {
    if (!TaxCodesComplete()) return QStringLiteral("Please map Tax Codes before processing");
    if (!TermsComplete()) return QStringLiteral("Please map Terms before processing");
    return {};
}

bool CodeMappings::Complete(const TextTable& table) {
    // An empty table counts as incomplete, so a run needs at least one mapping row.
    if (table.RowCount() == 0) return false;
    for (int row = 0; row < table.RowCount(); ++row)
        if (table.Value(row, 1).trimmed().isEmpty()) return false;
    return true;
}

QString CodeMappings::Index::Find(const QString& code, int valueColumn) const {
    // The generation starts at the largest value, so the first lookup builds the index. Later
    // lookups rebuild it only after the table reports a new generation.
    if (generation != table->Generation()) {
        codes.Clear();
        codes.Reserve(table->RowCount());
        for (int row = 0; row < table->RowCount(); ++row) codes.Add(table->Value(row, keyColumn), row);
        generation = table->Generation();
    }
    return table->Value(codes.Find(code), valueColumn);
}

QString CodeMappings::GetAccountCode(const QString& sCostCentre) const {
    // Column 1 is the Reckon code of the row whose Tarvola code matches.
    return accountsByCode_.Find(sCostCentre, 1);
}
QString CodeMappings::GetAccountClass(const QString& sCostCentre) const {
    return accountsByCode_.Find(sCostCentre, 3);
}
QString CodeMappings::GetAccountType(const QString& sAccountName) const {
    // Account type is found by the Reckon code in column 1, not by the Tarvola code.
    return accountsByName_.Find(sAccountName, 2);
}
QString CodeMappings::GetTaxCode(const QString& sTaxCode) const {
    return taxCodesByCode_.Find(sTaxCode, 1);
}
QString CodeMappings::GetSalesTaxItem(const QString& sTaxCode) const {
    return taxCodesByCode_.Find(sTaxCode, 2);
}
QString CodeMappings::GetTermsCode(const QString& sCreditTerm) const {
    return termsByCode_.Find(sCreditTerm, 1);
}

}  // namespace tarvolaqb
