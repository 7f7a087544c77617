#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QTableWidget>

#include "RunWindow.h"
#include "app/TfrmSetupCheck.h"
#include "settings/ui/SetupPage.h"

// "Check set-up..." on the Configuration Settings page: the checks of DOCTOR
// against the demo company, their rows in a dialog, the report beside the logs.
using namespace tarvolaqb;
using namespace tarvolaqb::test;

namespace {

// Runs `act` on the set-up check's dialog once it shows (the working dialog
// comes and goes before it), then closes it.
void OnSetupCheckDialog(std::function<void(TfrmSetupCheck&)> act) {
    auto* timer = new QTimer(&App());
    timer->setInterval(10);
    auto waited = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, act, waited] {
        if (auto* dialog = qobject_cast<TfrmSetupCheck*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(*dialog);
            dialog->reject();
        } else if (++*waited > 6000) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

QString Cell(QTableWidget& grid, const QString& check, int column) {
    for (int row = 0; row < grid.rowCount(); ++row)
        if (grid.item(row, 0)->text() == check) return grid.item(row, column)->text();
    return {};
}

}  // namespace

TEST(SetupCheckWindow, ShowsEveryRowWithItsOutcomeAndWhatToDo) {
    CompanyWindow w({QStringLiteral("TVL_1002")}, 0, RunMode::Interactive);
    w.window.pcMaster()->setCurrentIndex(static_cast<int>(MasterPage::Setup));
    QPushButton* button = w.window.Setup()->btnCheckSetup();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->text(), QStringLiteral("Check set-up\u2026"));
    bool shown = false;
    OnSetupCheckDialog([&](TfrmSetupCheck& dialog) {
        shown = true;
        QTableWidget& grid = *dialog.Rows();
        EXPECT_EQ(Cell(grid, QStringLiteral("Request processor"), 1), QStringLiteral("passed"));
        EXPECT_EQ(Cell(grid, QStringLiteral("Company file"), 2).left(12), QStringLiteral("DemoCompany "));
        // The demo maps its write-off to an account the company file lacks.
        EXPECT_EQ(Cell(grid, QStringLiteral("Code mappings"), 1), QStringLiteral("failed"));
        EXPECT_TRUE(
            Cell(grid, QStringLiteral("Code mappings"), 3).contains(QStringLiteral("Check against Reckon")));
        EXPECT_EQ(Cell(grid, QStringLiteral("Scheduled task"), 1), QStringLiteral("not applicable here"));
        EXPECT_TRUE(dialog.Summary()->text().startsWith(QStringLiteral("Set-up check: ")));
        EXPECT_TRUE(dialog.Summary()->text().contains(QStringLiteral(", 1 failed,")))
            << dialog.Summary()->text().toStdString();
        EXPECT_TRUE(dialog.OpenReportButton()->isEnabled());
        const QString shots = qEnvironmentVariable("TARVOLAQB_SCREENSHOTS");
        if (!shots.isEmpty()) {
            // The picture shows the failed row with what to do about it.
            grid.scrollToItem(grid.findItems(QStringLiteral("Code mappings"), Qt::MatchExactly).value(0),
                              QAbstractItemView::PositionAtCenter);
            QApplication::processEvents();
            EXPECT_TRUE(dialog.grab().save(QDir(shots).filePath(QStringLiteral("setup-check.png"))));
        }
    });
    button->click();
    EXPECT_TRUE(shown);
    const QStringList reports = QDir(w.folder.Folder() + QStringLiteral("Background_Logs"))
                                    .entryList({QStringLiteral("*_doctor.html")}, QDir::Files);
    EXPECT_EQ(reports.size(), 1);
    // The folder is let go again for the scheduled runs.
    EXPECT_FALSE(w.link.ProgramFolderLock().Held());
}
