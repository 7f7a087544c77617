#pragma once

#include <QList>
#include <QString>

namespace tarvolaqb {

// What kind of code a batch uses, or which company-file name it relies on.
enum class CodeKind {
    CostCentre,      // DEBITCOSTCENTRECODE / CREDITCOSTCENTRECODE -> account (and class)
    TaxCode,         // TAXCODE -> tax code (bills) or sales tax item (sales journals)
    Terms,           // CREDITTERM -> terms
    Class,           // the class an account mapping row names
    Supplier,        // SUPPLIER -> vendor name
    Customer,        // the link customer the receivable lines name
    Vendor,          // the link vendor the payable lines name
    ReckonList,      // a whole list of the company file
    SupplierCredit,  // INVOICEBATCHNO of a supplier credit whose lines carry GST
};

// Where a code is used: one module of the batch, its rows and their amount.
struct ModuleUse {
    QString module;  // the module's table name
    int rows = 0;
    double amount = 0;  // the module's value field summed over those rows
};

// One code as the staged rows of one module use it (after the cutover).
struct CodeUse {
    CodeKind kind = CodeKind::CostCentre;
    QString code;
    ModuleUse use;  // for a supplier credit: its lines' GST as the amount
};

// What is wrong with a code.
enum class FindingCode {
    NotMapped,     // no mapping row gives it a Reckon name
    NotInCompany,  // the Reckon name it is mapped to does not exist
    Inactive,      // the Reckon name exists but is inactive
    NoTaxItem,     // its tax code mapping names no sales tax item
    TaxItemNotInCompany,
    NameTooLong,     // longer than the package takes
    ListUnreadable,  // the company file's list could not be read
    TaxNotSent,      // a supplier credit's GST, while supplier credits go without it
};

// One problem the pre-flight check found in a batch, before anything of it
// is posted: the code, where the batch uses it, what is wrong and what to do.
struct PreflightFinding {
    CodeKind kind = CodeKind::CostCentre;
    FindingCode problem = FindingCode::NotMapped;
    QString code;        // the ERP code (or the Reckon name for classes, customer, vendor, lists)
    QString reckonName;  // the Reckon name the mapping gives, when there is one
    QList<ModuleUse> uses;
    QString what;    // what is wrong, one sentence
    QString action;  // what to do, one sentence
};

// The answers to a batch whose pre-flight check found problems.
enum class PreflightAnswer { PostAnyway, SkipBatch, OpenMapping };

}  // namespace tarvolaqb
