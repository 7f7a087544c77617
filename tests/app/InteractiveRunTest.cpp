#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "LinkFolder.h"
#include "WidgetTestSupport.h"
#include "app/ButtonPanel.h"
#include "app/InteractiveUserInterface.h"
#include "app/ProcessPage.h"
#include "app/TfrmAccLink.h"
#include "engine/Link.h"
#include "updates/ui/WebUpdates.h"

using namespace tarvolaqb;
using namespace tarvolaqb::test;

namespace {

// The modules a demo batch carries, in the batch's own table order.
int DemoModuleCount(const QString& name) {
    QFile file(QStringLiteral(TARVOLAQB_SOURCE_DIR "/data/demo/") + name + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly)) return -1;
    int count = 0;
    for (const QJsonValue& table : QJsonDocument::fromJson(file.readAll()).object().value("tables").toArray())
        if (table.toObject().value("name").toString() != QLatin1String("CREDITTERMS")) ++count;
    return count;
}

// Answers every message box with OK while it lives, keeping their texts.
struct MessageBoxAnswerer {
    MessageBoxAnswerer() {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts.append(box->text());
                box->accept();
            }
        });
        timer.start();
    }
    QTimer timer;
    QStringList texts;
};

}  // namespace

// The window runs two pending batches against the sandbox company: a row per
// module, batch by batch, each ticked Processed, and the completion box.
TEST(InteractiveRun, ProcessShowsTheRowsOfEveryBatchAndTheCompletionBox) {
    App();
    e2e::LinkFolder folder;
    folder.AddDemoBatch(QStringLiteral("TVL_1001"));
    folder.AddDemoBatch(QStringLiteral("TVL_1003"));
    Link link(folder.Folder(), RunMode::Interactive);
    link.SetSessionPause([](int) {});
    TfrmAccLink window(link);
    InteractiveUserInterface face(window);
    link.SetUserInterface(&face);
    MessageBoxAnswerer boxes;

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    if (window.Updates()) window.Updates()->tmrUpdate()->stop();
    ASSERT_EQ(window.ActivePage(), MasterPage::Process) << boxes.texts.join('\n').toStdString();
    QPushButton* process = window.Buttons()->btnProcess;
    ASSERT_TRUE(process->isEnabled()) << boxes.texts.join('\n').toStdString();

    process->click();

    const QAbstractItemModel& grid = *window.Process()->Grid()->model();
    const int first = DemoModuleCount(QStringLiteral("TVL_1001"));
    const int second = DemoModuleCount(QStringLiteral("TVL_1003"));
    ASSERT_EQ(grid.rowCount(), first + second) << boxes.texts.join('\n').toStdString();
    for (int row = 0; row < grid.rowCount(); ++row) {
        EXPECT_EQ(grid.index(row, static_cast<int>(ProgressColumn::BatchNo)).data().toString(),
                  row < first ? QStringLiteral("1001") : QStringLiteral("1003"))
            << row;
        EXPECT_FALSE(grid.index(row, static_cast<int>(ProgressColumn::TableName)).data().toString().isEmpty());
        EXPECT_EQ(grid.index(row, static_cast<int>(ProgressColumn::Complete)).data(Qt::CheckStateRole),
                  QVariant(Qt::Checked))
            << row;
    }
    EXPECT_TRUE(boxes.texts.contains(QStringLiteral("Processing Completed"))) << boxes.texts.join('\n').toStdString();
    EXPECT_FALSE(process->isEnabled()) << "nothing left pending";
    EXPECT_EQ(folder.PendingFiles(), QStringList());
    window.close();
}
