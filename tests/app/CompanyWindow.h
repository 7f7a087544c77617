#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "LinkFolder.h"
#include "WidgetTestSupport.h"
#include "app/InteractiveUserInterface.h"
#include "app/TfrmAccLink.h"
#include "engine/Link.h"
#include "updates/ui/WebUpdates.h"

namespace tarvolaqb::test {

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

// A window over an installed program folder with the demo company open.
struct CompanyWindow {
    CompanyWindow() : link(folder.Folder(), RunMode::FullDebug), window(link), face(window) {
        link.SetSessionPause([](int) {});
        link.SetUserInterface(&face);
        window.show();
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
