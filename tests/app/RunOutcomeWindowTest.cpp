#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>

#include "RunWindow.h"
#include "app/ButtonPanel.h"
#include "app/ProcessPage.h"
#include "report/RunReport.h"

using namespace tarvolaqb;
using namespace tarvolaqb::test;

namespace {

QJsonObject ReportJson(const QString& htmlPath) {
    QString json = htmlPath;
    json.replace(QStringLiteral(".html"), QStringLiteral(".json"));
    QFile file(json);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << json.toStdString();
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Batch number -> status as the JSON report gives it.
QMap<QString, QString> ReportStatuses(const QJsonObject& report) {
    QMap<QString, QString> statuses;
    for (const QJsonValue& batch : report.value(QStringLiteral("batches")).toArray())
        statuses.insert(batch[QStringLiteral("batchNumber")].toString(),
                        batch[QStringLiteral("status")].toString());
    return statuses;
}

QString CompletionBoxText(const MessageBoxAnswerer& boxes) {
    for (const QString& text : boxes.texts)
        if (text.startsWith(QStringLiteral("Processing "))) return text;
    return {};
}

}  // namespace

// Batches that were held, skipped or could not be finished, and a run that
// stopped: the page, the completion box and the run report tell the same
// story from the one run record, and none calls a batch left in Pending a
// success. The box's "Open run report" opens this run's report.
TEST(RunOutcomeWindow, PageBoxAndReportAgree) {
    const struct {
        const char* name;
        QStringList batches;
        const char* preflightButton;  // the answer to the pre-flight dialog; none: "Post anyway"
        bool blockResults;
        QStringList pendingAfter;
        QMap<QString, QString> statuses;  // in the report
        QStringList notTaken;
        QString page;  // the start of the page's line
        QString box;
    } cases[] = {
        {"Skip this batch",
         {"TVL_1001", "TVL_1002", "TVL_1003"},
         "btnSkipBatch",
         false,
         {"TVL_1002.dat"},
         {{"1001", "succeeded"}, {"1002", "left in Pending"}, {"1003", "succeeded"}},
         {},
         QStringLiteral("1 of 3 batches left in Pending: Batch No 1002 (held by its pre-flight problems, "
                        "nothing posted)."),
         QStringLiteral("Processing Completed: 1 of 3 batches left in Pending, see the run report")},
        {"Open Mapping",
         {"TVL_1002", "TVL_1003"},
         "btnOpenMapping",
         false,
         {"TVL_1002.dat", "TVL_1003.dat"},
         {{"1002", "left in Pending"}},
         {"TVL_1003.dat"},
         QStringLiteral(
             "The run stopped: Open Mapping was chosen for Batch No 1002; no further batch was taken. "
             "1 of 1 batch left in Pending"),
         QStringLiteral("Processing stopped (Open Mapping was chosen for Batch No 1002; no further batch was "
                        "taken): 1 of 1 batch left in Pending, 1 batch file not taken, see the run report")},
        {"result files blocked",
         {"TVL_1001", "TVL_1002", "TVL_1003"},
         nullptr,
         true,
         {"TVL_1001.dat", "TVL_1002.dat", "TVL_1003.dat"},
         {{"1001", "left in Pending"}, {"1002", "left in Pending"}, {"1003", "left in Pending"}},
         {},
         QStringLiteral(
             "3 of 3 batches left in Pending: Batch No 1001 (its result file could not be written); "),
         QStringLiteral("Processing Completed: 3 of 3 batches left in Pending, see the run report")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CompanyWindow w(c.batches);
        // A folder where each result file belongs: the Processed folder itself
        // takes files (a missing one stops the run before it posts).
        if (c.blockResults) {
            for (const QString& batch : c.batches) {
                ASSERT_TRUE(QDir().mkpath(w.folder.Processed() + batch + QStringLiteral(".dat")));
            }
        }
        if (c.preflightButton) {
            w.boxes.answerPreflight = false;
            const QString answer = QString::fromLatin1(c.preflightButton);
            OnNextModal([answer](QWidget* modal) {
                auto* dialog = qobject_cast<TfrmPreflight*>(modal);
                ASSERT_NE(dialog, nullptr);
                dialog->findChild<QPushButton*>(answer)->click();
            });
        }
        w.boxes.click = QStringLiteral("Open run report");
        QStringList opened;
        w.window.Process()->openFile = [&opened](const QString& path) { opened.append(path); };
        w.window.btnProcessClick();

        EXPECT_EQ(w.folder.PendingFiles(), c.pendingAfter);
        // The box.
        EXPECT_EQ(CompletionBoxText(w.boxes), c.box) << w.boxes.texts.join('\n').toStdString();
        // The page.
        const QString page = w.window.Process()->RunOutcome()->text();
        EXPECT_TRUE(page.startsWith(c.page)) << page.toStdString();
        EXPECT_FALSE(page.contains(QStringLiteral("succeeded"))) << page.toStdString();
        EXPECT_FALSE(page.contains(QStringLiteral("went back to Tarvola"))) << page.toStdString();
        // The report: written before the box, opened from it, this run's own.
        const QString report = w.link.LastRunReportPath();
        ASSERT_FALSE(report.isEmpty());
        EXPECT_EQ(opened, QStringList{report});
        EXPECT_EQ(w.window.Process()->ReportPath(), report);
        const QJsonObject json = ReportJson(report);
        EXPECT_EQ(json[QStringLiteral("started")].toString(), w.link.LastRun().started.toString(Qt::ISODate));
        EXPECT_EQ(ReportStatuses(json), c.statuses);
        QStringList notTaken;
        for (const QJsonValue& file : json[QStringLiteral("notTaken")].toArray())
            notTaken.append(file.toString());
        EXPECT_EQ(notTaken, c.notTaken);
        // The grid marks every batch that did not succeed.
        for (auto it = c.statuses.cbegin(); it != c.statuses.cend(); ++it) {
            const BatchOutcome* outcome = w.window.Progress().Outcome(it.key());
            ASSERT_NE(outcome, nullptr) << it.key().toStdString();
            EXPECT_EQ(outcome->StatusText(), it.value());
        }
    }
}

// The first run of a session offers its report; two runs in one minute
// leave two reports; after a restart the page tells how the last run ended
// and offers its report.
TEST(RunOutcomeWindow, EveryRunKeepsItsOwnReport) {
    QString firstReport;
    QString secondReport;
    QString folder;
    {
        CompanyWindow w({QStringLiteral("TVL_1001")});
        folder = w.folder.Folder();
        w.window.btnProcessClick();
        firstReport = w.link.LastRunReportPath();
        EXPECT_EQ(w.boxes.buttons.last(), QStringLiteral("OK|Open run report"));
        w.folder.AddDemoBatch(QStringLiteral("TVL_1003"));
        w.link.Settings().ShowPendingCount();
        w.window.btnProcessClick();
        secondReport = w.link.LastRunReportPath();
        EXPECT_NE(firstReport, secondReport);
        EXPECT_TRUE(QFile::exists(firstReport));
        EXPECT_TRUE(QFile::exists(secondReport));
        EXPECT_EQ(ReportStatuses(ReportJson(firstReport)).keys(), QStringList{QStringLiteral("1001")});
        EXPECT_EQ(ReportStatuses(ReportJson(secondReport)).keys(), QStringList{QStringLiteral("1003")});

        // A new window over the same folder, as after a restart.
        w.window.close();
        Link link(folder, RunMode::Interactive);
        TfrmAccLink window(link);
        InteractiveUserInterface face(window);
        link.SetSessionPause([](int) {});
        link.SetUserInterface(&face);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        if (window.Updates()) window.Updates()->tmrUpdate()->stop();
        const QLabel* outcome = window.Process()->RunOutcome();
        EXPECT_TRUE(outcome->isVisible());
        EXPECT_TRUE(outcome->text().startsWith(QStringLiteral("The last run, ended ")));
        EXPECT_TRUE(outcome->text().endsWith(QStringLiteral("Batch No 1003 succeeded.")))
            << outcome->text().toStdString();
        EXPECT_EQ(window.Process()->ReportPath(), secondReport);
        EXPECT_TRUE(window.Process()->RunReportButton()->isVisible());
        window.close();
    }
}
