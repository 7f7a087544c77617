/*
 * Builds the words of a pre-flight finding. PreflightProblem states the subject and what is wrong,
 * PreflightAction gives one sentence on what to do, and PreflightWhere summarises the uses by
 * module. PreflightLine joins the stored texts into a log line. Checker calls PreflightProblem and
 * PreflightAction once per finding and stores their results in the finding's what and action,
 * which PreflightLine later reads. The finding's kind picks the subject and most of the action,
 * and its problem picks the detail.
 */
#include "preflight/FindingText.h"

#include <cmath>

#include "core/ModuleCatalogue.h"
#include "preflight/PreflightCheck.h"

namespace tarvolaqb {
namespace {

// The subject that opens every problem sentence. A list finding carries the list's noun in code,
// so it reads "The company file's <noun> list". A kind not handled by the switch falls back to the
// bare code.
QString Subject(const PreflightFinding& f) {
    switch (f.kind) {
        case CodeKind::CostCentre:
            return QStringLiteral("Cost centre \"%1\"").arg(f.code);
        case CodeKind::TaxCode:
            return QStringLiteral("Tax code \"%1\"").arg(f.code);
        case CodeKind::Terms:
            return QStringLiteral("Credit term \"%1\"").arg(f.code);
        case CodeKind::Class:
            return QStringLiteral("Class \"%1\"").arg(f.code);
        case CodeKind::Supplier:
            return QStringLiteral("Supplier \"%1\"").arg(f.code);
        case CodeKind::Customer:
            return QStringLiteral("Customer \"%1\"").arg(f.code);
        case CodeKind::Vendor:
            return QStringLiteral("Vendor \"%1\"").arg(f.code);
        case CodeKind::ReckonList:
            return QStringLiteral("The company file's %1 list").arg(f.code);
        case CodeKind::SupplierCredit:
            return QStringLiteral("Supplier credit \"%1\"").arg(f.code);
    }
    return f.code;
}

// Cost centres, tax codes and terms each have their own wording; every other kind gets the generic
// sentence.
QString NotMappedDetail(CodeKind kind) {
    switch (kind) {
        case CodeKind::CostCentre:
            return QStringLiteral("no Reckon account is mapped to it");
        case CodeKind::TaxCode:
            return QStringLiteral("no Reckon tax code is mapped to it");
        case CodeKind::Terms:
            return QStringLiteral("no Reckon terms are mapped to it");
        default:
            return QStringLiteral("it has no Reckon code");
    }
}

// The Reckon name in quotes for sentences about adding or activating it.
QString Quoted(const QString& name) {
    return QLatin1Char('"') + name + QLatin1Char('"');
}

}  // namespace

QString PreflightProblem(const PreflightFinding& f, const QString& detail) {
    // A withheld-tax finding has a sentence of its own, with no subject. The GST is the sum of the
    // uses' amounts, shown without sign to two places, so uses of -30 and -15.5 read "45.50 GST on
    // ...".
    if (f.problem == FindingCode::TaxNotSent) {
        double gst = 0;
        for (const ModuleUse& use : f.uses) gst += use.amount;
        return QStringLiteral(
                   "%1 GST on %2 will not reach Reckon: \"Reckon 2015 R2 and later\" is clear on "
                   "Configuration Settings, so supplier credits are sent without GST")
            .arg(QString::number(std::fabs(gst), 'f', 2), f.code);
    }
    QString text;
    switch (f.problem) {
        case FindingCode::NotMapped:
            text = NotMappedDetail(f.kind);
            break;
        case FindingCode::NotInCompany:
        case FindingCode::Inactive:
        // Other kinds take the detail passed in, which is the list's own sentence about the name.
        case FindingCode::TaxItemNotInCompany:
            // A class, customer or vendor finding names the Reckon name itself.
            if (f.kind == CodeKind::Class || f.kind == CodeKind::Customer || f.kind == CodeKind::Vendor)
                text = f.problem == FindingCode::Inactive
                           ? QStringLiteral("it is inactive in the company file")
                           : QStringLiteral("it does not exist in the company file");
            else
                text = detail;
            break;
        case FindingCode::NoTaxItem:
            text = QStringLiteral("its mapping to %1 names no sales tax item, so its tax cannot be posted")
                       .arg(Quoted(f.reckonName));
            break;
        case FindingCode::NameTooLong:
            // The count is f.code.size(), the name's UTF-16 code units, set against
            // kVendorNameLimit.
            text = QStringLiteral("the name has %1 characters; Reckon takes at most %2")
                       .arg(f.code.size())
                       .arg(kVendorNameLimit);
            break;
        case FindingCode::ListUnreadable:
            text = QStringLiteral("could not be read: ") + detail;
            break;
        case FindingCode::TaxNotSent:
            // Already answered before the switch; the case is listed so that every problem value
            // appears here.
            break;
    }
    // A list subject runs straight into its text ("... list could not be read: ..."); every other
    // subject is followed by a colon.
    return Subject(f) + (f.kind == CodeKind::ReckonList ? QStringLiteral(" ") : QStringLiteral(": ")) + text;
}

QString PreflightAction(const PreflightFinding& f) {
    // An inactive finding turns "add" or "set up" into "make active" in the sentences below.
    const bool inactive = f.problem == FindingCode::Inactive;
    switch (f.kind) {
        case CodeKind::CostCentre:
            if (f.problem == FindingCode::NotMapped)
                return QStringLiteral(
                           "Map cost centre %1 to a Reckon account on the Mapping page (Accounts).")
                    .arg(f.code);
            // Any other cost centre problem names the mapped account. A missing account reads "add
            // the account "X"", an inactive one "make the account "X" active".
            return QStringLiteral(
                       "Pick an active Reckon account for cost centre %1 on the Mapping page (Accounts), "
                       "or %2 the account %3 in Reckon.")
                .arg(f.code, inactive ? QStringLiteral("make") : QStringLiteral("add"),
                     Quoted(f.reckonName) + (inactive ? QStringLiteral(" active") : QString()));
        case CodeKind::TaxCode:
            if (f.problem == FindingCode::NotMapped)
                return QStringLiteral("Map tax code %1 to a Reckon tax code on the Mapping page (Tax Codes).")
                    .arg(f.code);
            // Both tax item problems lead to the same advice: choose a tax code whose sales tax
            // item exists.
            if (f.problem == FindingCode::NoTaxItem || f.problem == FindingCode::TaxItemNotInCompany)
                return QStringLiteral(
                           "Pick a Reckon tax code with an existing sales tax item for tax code %1 on the "
                           "Mapping page (Tax Codes).")
                    .arg(f.code);
            return QStringLiteral(
                       "Pick an active Reckon tax code for tax code %1 on the Mapping page (Tax Codes).")
                .arg(f.code);
        case CodeKind::Terms:
            if (f.problem == FindingCode::NotMapped)
                return QStringLiteral("Map credit term %1 to Reckon terms on the Mapping page (Terms).")
                    .arg(f.code);
            return QStringLiteral("Pick active Reckon terms for credit term %1 on the Mapping page (Terms).")
                .arg(f.code);
        case CodeKind::Class:
            // A class finding carries the class name as its code, so Quoted(f.code) is the class
            // itself.
            return QStringLiteral(
                       "%1 the class %2 in Reckon, or change the Account Class of its cost centres on the "
                       "Mapping page (Accounts).")
                .arg(inactive ? QStringLiteral("Make active") : QStringLiteral("Add"), Quoted(f.code));
        case CodeKind::Supplier:
            return QStringLiteral(
                       "Shorten the supplier's name in Tarvola to at most %1 characters and export the "
                       "batch again.")
                .arg(kVendorNameLimit);
        case CodeKind::Customer:
            return QStringLiteral("%1 a customer named %2 in Reckon.")
                .arg(inactive ? QStringLiteral("Make active") : QStringLiteral("Set up"), f.code);
        case CodeKind::Vendor:
            return QStringLiteral("%1 a vendor named %2 in Reckon.")
                .arg(inactive ? QStringLiteral("Make active") : QStringLiteral("Set up"), f.code);
        case CodeKind::ReckonList:
            return QStringLiteral(
                "Check that Reckon is running with the company file open, then check again.");
        case CodeKind::SupplierCredit:
            return QStringLiteral(
                       "If your Reckon is 2015 R2 or later, tick \"Reckon 2015 R2 and later\" on "
                       "Configuration Settings before posting; otherwise add the GST to %1 in Reckon once "
                       "it is posted.")
                .arg(f.code);
    }
    // Reached only for a kind not handled by the switch, giving an empty action.
    return {};
}

QString PreflightWhere(const QList<ModuleUse>& uses) {
    QStringList parts;
    for (const ModuleUse& use : uses) {
        // Uses the module's own name when the catalogue has no caption for it. "row" is singular
        // only for exactly one row.
        const QString caption = ModuleCaption(use.module);
        parts.append(QStringLiteral("%1: %2 %3, %4")
                         .arg(caption.isEmpty() ? use.module : caption)
                         .arg(use.rows)
                         .arg(use.rows == 1 ? QStringLiteral("row") : QStringLiteral("rows"))
                         .arg(QString::number(use.amount, 'f', 2)));
    }
    // No uses give an empty text, which PreflightLine then leaves out.
    return parts.join(QStringLiteral("; "));
}

QString PreflightLine(const PreflightFinding& f) {
    const QString where = PreflightWhere(f.uses);
    // For example: "<what> (used in Inventory: 2 rows, 45.00). <action>"; without uses, "<what>.
    // <action>".
    return f.what + (where.isEmpty() ? QString() : QStringLiteral(" (used in ") + where + QLatin1Char(')')) +
           QStringLiteral(". ") + f.action;
}

}  // namespace tarvolaqb
