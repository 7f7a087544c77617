#include "app/InteractiveUserInterface.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QTimer>

#include "app/TfrmAccLink.h"
#include "app/TfrmPreflight.h"
#include "app/TfrmWorking.h"

namespace tarvolaqb {

namespace {

// A box waits for the user: it shows the normal cursor even while a run's
// wait cursor is up.
class NormalCursor {
public:
    NormalCursor() : pushed_(QApplication::overrideCursor() != nullptr) {
        if (pushed_) QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~NormalCursor() {
        if (pushed_) QApplication::restoreOverrideCursor();
    }
    NormalCursor(const NormalCursor&) = delete;
    NormalCursor& operator=(const NormalCursor&) = delete;

private:
    bool pushed_;
};

}  // namespace

InteractiveUserInterface::~InteractiveUserInterface() {
    HideWorking();
}

void InteractiveUserInterface::ShowMessage(const UserMessage& message) {
    const NormalCursor normal;
    static const QMessageBox::Icon icons[] = {QMessageBox::Information, QMessageBox::Warning,
                                              QMessageBox::Critical};
    QMessageBox box(icons[static_cast<int>(message.kind)], QApplication::applicationName(), message.text,
                    QMessageBox::Ok, &window_);
    // Texts carry names from batch files and the package: never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool InteractiveUserInterface::AskYesNo(const QString& question, const QString& backgroundLine) {
    const NormalCursor normal;
    // The run's questions (an unreadable batch file or table) carry a log
    // line and are error boxes; a delete confirmation is a question.
    const QMessageBox::Icon icon = backgroundLine.isEmpty() ? QMessageBox::Question : QMessageBox::Critical;
    QMessageBox box(icon, QApplication::applicationName(), question, QMessageBox::Yes | QMessageBox::No,
                    &window_);
    box.setTextFormat(Qt::PlainText);
    // Every question deletes or saves something that cannot be taken back:
    // Enter must not say Yes.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

bool InteractiveUserInterface::AskRetry(const QString& question, const QString&) {
    const NormalCursor normal;
    QMessageBox box(QMessageBox::Warning, QApplication::applicationName(), question,
                    QMessageBox::Retry | QMessageBox::Cancel, &window_);
    return box.exec() == QMessageBox::Retry;
}

QString InteractiveUserInterface::AskText(const QString& caption, const QString& prompt,
                                          const QString& initial) {
    const NormalCursor normal;
    QInputDialog box(&window_);
    box.setWindowTitle(caption);
    box.setLabelText(prompt);
    box.setTextValue(initial);
    box.exec();
    return box.textValue();
}

void InteractiveUserInterface::ShowWorking(const QString& title) {
    if (!working_) working_ = new TfrmWorking(&window_);
    working_->ShowStep(title);
}

void InteractiveUserInterface::HideWorking() {
    if (working_) {
        working_->close();
        delete working_.data();
    }
}

void InteractiveUserInterface::ClearProgress() {
    window_.ClearProgress();
}

void InteractiveUserInterface::AddBatchRows(const QString& batchNo, const QStringList& moduleCaptions) {
    window_.Progress().AddBatchRows(batchNo, moduleCaptions);
    window_.RepaintProgress();
}

void InteractiveUserInterface::SetProgressCell(int row, ProgressColumn column, const QVariant& value) {
    window_.Progress().SetCell(row, column, value);
    window_.RepaintProgress();
}

void InteractiveUserInterface::SetProgressBar(int maximum, int position) {
    window_.SetProgressBar(maximum, position);
}

void InteractiveUserInterface::PostingRecorded(int row, const PostingNote& note) {
    window_.Progress().NotePosting(row, note);
    window_.RepaintProgress();
}

void InteractiveUserInterface::BatchEnded(const BatchOutcome& outcome) {
    window_.Progress().SetBatchOutcome(outcome);
    window_.RepaintProgress();
}

void InteractiveUserInterface::RunFinished(const RunRecord& record, const QString& reportPath) {
    const NormalCursor normal;
    window_.ShowRunFinished(record, reportPath);
}

void InteractiveUserInterface::ShowPendingCount(const QString& labelText, bool processEnabled) {
    window_.ShowPendingCount(labelText, processEnabled);
}

void InteractiveUserInterface::ProcessEvents() {
    QApplication::processEvents();
}

void InteractiveUserInterface::ShowConfigurationPage() {
    window_.ShowConfigurationPage();
}

void InteractiveUserInterface::RequestClose() {
    // Takes effect once control is back in the event loop.
    QTimer::singleShot(0, &window_, [this] { window_.close(); });
}

void InteractiveUserInterface::ShowRequestXml(const QString& xml, bool onlyWhenDebugPageActive) {
    window_.ShowRequestXml(xml, onlyWhenDebugPageActive);
}

void InteractiveUserInterface::ShowResponseXml(const QString& xml) {
    window_.ShowResponseXml(xml);
}

void InteractiveUserInterface::ShowNoTransformationFile() {
    window_.ShowNoTransformationFile();
}

void InteractiveUserInterface::SetCustomerWarningVisible(bool visible) {
    window_.SetCustomerWarningVisible(visible);
}

PreflightAnswer InteractiveUserInterface::AskPreflight(const QString& batchNo,
                                                       const QList<PreflightFinding>& findings) {
    // Modal to itself alone: the main window stays reachable, so a close asked
    // for meanwhile is heard (and takes effect when the run ends).
    TfrmPreflight dialog(batchNo, findings);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.move(window_.geometry().center() - dialog.rect().center());
    dialog.exec();
    const PreflightAnswer answer = dialog.Answer();
    if (answer == PreflightAnswer::OpenMapping) TargetMappingRow(findings);
    return answer;
}

// Open Mapping lands on the first problem a mapping row can mend.
void InteractiveUserInterface::TargetMappingRow(const QList<PreflightFinding>& findings) {
    for (const PreflightFinding& finding : findings) {
        switch (finding.kind) {
            case CodeKind::CostCentre:
                return window_.SetMappingTarget(MappingPage::Accounts, finding.code);
            case CodeKind::TaxCode:
                return window_.SetMappingTarget(MappingPage::TaxCodes, finding.code);
            case CodeKind::Terms:
                return window_.SetMappingTarget(MappingPage::Terms, finding.code);
            default:
                break;
        }
    }
}

void InteractiveUserInterface::ShowMappingPage() {
    window_.ShowMappingPage();
}

}  // namespace tarvolaqb
