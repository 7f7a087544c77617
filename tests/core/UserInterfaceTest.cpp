/*
 * Checks that BackgroundUserInterface writes only the log-line form of each message to the given
 * list, answers every question with No, and logs nothing for a progress notice.
 */
#include <gtest/gtest.h>

#include "core/BackgroundUserInterface.h"

using namespace tarvolaqb;

TEST(BackgroundUserInterface, LogsTheBackgroundFormAndAnswersNo) {
    QStringList log;
    BackgroundUserInterface ui(log);
    ui.Error(QStringLiteral("Box text"), QStringLiteral("Error: line text"));
    ui.Inform(QStringLiteral("Only a box text"));
    EXPECT_FALSE(ui.AskYesNo(QStringLiteral("Delete?"), QStringLiteral("Asked: Delete?")));
    ui.ShowWorking(QStringLiteral("Loading"));
    // ShowWorking added nothing; Error and AskYesNo logged their second text, Inform its only one.
    EXPECT_EQ(log, (QStringList{QStringLiteral("Error: line text"), QStringLiteral("Only a box text"),
                                QStringLiteral("Asked: Delete?")}));
}
