#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "LinkFolder.h"
#include "WidgetTestSupport.h"
#include "app/InteractiveUserInterface.h"
#include "app/TfrmAccLink.h"
#include "app/TfrmPreflight.h"
#include "engine/Link.h"
#include "updates/ui/WebUpdates.h"

namespace tarvolaqb::test {

// Answers every message box with its default button while it lives, keeping
// each box's text and icon; the pre-flight dialog is answered "Post anyway"
// unless a test answers it itself.
struct MessageBoxAnswerer {
    MessageBoxAnswerer() {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (auto* preflight = qobject_cast<TfrmPreflight*>(QApplication::activeModalWidget())) {
                if (answerPreflight)
                    preflight->findChild<QPushButton*>(QStringLiteral("btnPostAnyway"))->click();
                return;
            }
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts.append(box->text());
                icons.append(box->icon());
                QStringList captions;
                QAbstractButton* chosen = nullptr;
                for (QAbstractButton* button : box->buttons()) {
                    captions.append(button->text().remove('&'));
                    if (!click.isEmpty() && captions.last() == click) chosen = button;
                }
                captions.sort();
                buttons.append(captions.join('|'));
                if (chosen)
                    chosen->click();
                else
                    box->accept();
            }
        });
        timer.start();
    }
    QTimer timer;
    QStringList texts;
    QList<QMessageBox::Icon> icons;
    QStringList buttons;  // each box's button captions, sorted, joined by "|"
    bool answerPreflight = true;
    QString click;  // a button caption clicked where a box has it, instead of the default
};

// A window over an installed program folder with the demo company open and
// the given demo batches pending. A latency slows every request of the
// sandbox company (set before the company session opens).
struct CompanyWindow {
    explicit CompanyWindow(const QStringList& demoBatches = {}, int latencyMs = 0,
                           RunMode mode = RunMode::FullDebug)
        : link(folder.Folder(), mode), window(link), face(window) {
        for (const QString& batch : demoBatches) folder.AddDemoBatch(batch);
        if (latencyMs > 0) qputenv("TARVOLAQB_SANDBOX_LATENCY_MS", QByteArray::number(latencyMs));
        link.SetSessionPause([](int) {});
        link.SetUserInterface(&face);
        window.show();
        qunsetenv("TARVOLAQB_SANDBOX_LATENCY_MS");
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        if (window.Updates()) window.Updates()->tmrUpdate()->stop();
    }
    ~CompanyWindow() { window.close(); }

    bool application = (App(), true);
    e2e::LinkFolder folder;
    MessageBoxAnswerer boxes;
    Link link;
    TfrmAccLink window;
    InteractiveUserInterface face;
};

}  // namespace tarvolaqb::test
