/*
 * Wires the four developer buttons on the button panel to tools for batch files, journal IDs and a
 * test. Each tool runs inside WithProgramFolder with the window and link captured by reference.
 * The window and link must therefore outlive the connections. OpenStore and OpenGateway throw
 * LinkError when the store or company file is not open, and that error leaves the step through the
 * wrapper. BatchRowCounts is also used outside this file.
 */
#include "app/DeveloperTools.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include "app/ButtonPanel.h"
#include "app/RunLock.h"
#include "app/TfrmAccLink.h"
#include "core/LinkError.h"
#include "core/LogFile.h"
#include "core/ModuleCatalogue.h"
#include "core/RunHelpers.h"
#include "core/UnreadableBatch.h"
#include "engine/Link.h"
#include "store/BatchTableSet.h"
#include "store/CachedTable.h"

namespace tarvolaqb {
namespace {

QString ChooseBatchFile(TfrmAccLink& window, Link& link) {
    const QString start = link.Settings().Values().InPath;
    // A set pickBatchFile hook replaces the dialog; either way the start folder is the settings'
    // InPath, and an empty path means cancelled.
    if (window.pickBatchFile) return window.pickBatchFile(start);
    return QFileDialog::getOpenFileName(&window, QStringLiteral("Open"), start,
                                        QStringLiteral("Batch Files (*.dat)"));
}

RunStore& OpenStore(Link& link) {
    if (!link.Store()) throw LinkError(QStringLiteral("The accounting link database is not open"));
    return *link.Store();
}

Gateway& OpenGateway(Link& link) {
    if (!link.Accounting()) throw LinkError(QStringLiteral("The company file is not open"));
    return *link.Accounting();
}

// Hides the working dialog however the step ends.
struct WorkingGuard {
    // Its destructor hides the working dialog on a normal end and when a later step throws.
    UserInterface& ui;
    ~WorkingGuard() { ui.HideWorking(); }
};

// "load DB": stage one batch file and load its validation data.
void LoadBatch(TfrmAccLink& window, Link& link) {
    const QString path = ChooseBatchFile(window, link);
    if (path.isEmpty()) return;
    RunStore& store = OpenStore(link);
    const QString fileName = QFileInfo(path).fileName();
    try {
        store.OpenBatch(path);
    } catch (const std::exception& error) {
        // An unreadable batch is reported with the batch number taken from the file name, and the
        // tool stops before the module list is touched.
        link.Ui().Error(UnreadableBatchLine(ErrorText(error), BatchNumberFromFileName(fileName)));
        return;
    }
    UserInterface& ui = link.Ui();
    // Created before ShowWorking, so a throw from StageBatch or OpenGateway still hides the
    // dialog.
    const WorkingGuard working{ui};
    // Cleared first, so if staging throws the list is left empty rather than holding the previous
    // batch.
    link.ModuleList().clear();
    ui.ShowWorking(QStringLiteral("Loading data from batch file..."));
    link.ModuleList() = store.StageBatch(fileName);
    ui.ShowWorking(QStringLiteral("Loading pre validation data..."));
    const RecordedIds recorded = store.RecordedIdsOfBatch(link.ModuleList());
    // The company file is checked only after staging, so a closed company file leaves the batch
    // staged and throws LinkError.
    Gateway& gateway = OpenGateway(link);
    gateway.Bills().LoadExistingBillIDs(recorded.billIds);
    gateway.Journals().LoadExistingJournalIDs(recorded.journalIds);
}

void ReadBatch(TfrmAccLink& window, Link& link) {
    const QString path = ChooseBatchFile(window, link);
    if (path.isEmpty()) return;
    QStringList lines;
    try {
        lines = BatchRowCounts(path);
    } catch (const std::exception& error) {
        link.Ui().Error(ErrorText(error) + QStringLiteral("\rerror with Batch No: ") +
                        BatchNumberFromFileName(QFileInfo(path).fileName()));
        return;
    }
    link.ModuleList() = lines;
    // The log is named after the batch file, for example B12.dat gives B12.dat.log in the program
    // folder.
    WriteLogFile(link.ProgramFolder() + QFileInfo(path).fileName() + QStringLiteral(".log"), lines);
}

void SaveJournals(Link& link) {
    WriteLogFile(link.ProgramFolder() + QStringLiteral("Journals.txt"),
                 OpenGateway(link).Journals().ExistingJournalIds());
}

void TestFunc(TfrmAccLink& window, Link& link) {
    const QString sample = QStringLiteral("12345C");
    QMessageBox::information(&window, QApplication::applicationName(), CreditIndicator(sample));
    // Reloads the existing bill IDs recorded for the batch currently in the module list.
    OpenGateway(link).Bills().LoadExistingBillIDs(
        OpenStore(link).RecordedIdsOfBatch(link.ModuleList()).billIds);
}

}  // namespace

QStringList BatchRowCounts(const QString& sPath) {
    QStringList lines;
    for (const BatchTable& table : ReadBatchFile(sPath)) {
        // Empty streams and tables that are not modules are skipped; each other table gives a line
        // such as Bill RC: 3.
        if (table.stream.isEmpty() || !IsModule(table.name)) continue;
        const int rows = CachedTable::Read(table.stream, kBatchLoaderName).RowCount();
        lines.append(table.name + QStringLiteral(" RC: ") + QString::number(rows));
    }
    return lines;
}

void ConnectDeveloperTools(TfrmAccLink& window, Link& link) {
    ButtonPanel& buttons = *window.Buttons();
    // Each tool works on the staging database, so it holds the program folder while it works.
    const auto tool = [&window, &link](const std::function<void()>& step) {
        return [&window, &link, step] {
            WithProgramFolder(window, link, QStringLiteral("developer tools"), step);
        };
    };
    QObject::connect(buttons.btnJournalsLoad, &QPushButton::clicked, &window,
                     tool([&window, &link] { LoadBatch(window, link); }));
    QObject::connect(buttons.btnReadBatch, &QPushButton::clicked, &window,
                     tool([&window, &link] { ReadBatch(window, link); }));
    QObject::connect(buttons.btnSaveJournals, &QPushButton::clicked, &window,
                     tool([&link] { SaveJournals(link); }));
    QObject::connect(buttons.btnTestFunc, &QPushButton::clicked, &window,
                     tool([&window, &link] { TestFunc(window, link); }));
}

}  // namespace tarvolaqb
