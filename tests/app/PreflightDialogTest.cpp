/*
 * Checks the pre-flight dialog built with two copies of one finding whose "What to do" text is
 * long and holds markup. The text must appear in full, as the tooltip of the grid's action cell
 * and as a wrapped plain-text label. Each of the three answer buttons must have a tooltip that
 * starts with what it does, and every tooltip must also appear in the lblChoices text.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "WidgetTestSupport.h"
#include "app/TfrmPreflight.h"

using namespace tarvolaqb;
using namespace tarvolaqb::test;

// A long "What to do" is read in full below the findings (and as a tip),
// never cut off; each button says what it does.
TEST(PreflightDialog, WhatToDoAndTheAnswersCanBeReadInFull) {
    App();
    PreflightFinding finding;
    finding.what = QStringLiteral("Cost centre \"9990\": the account \"Stock Write-off\" does not exist");
    finding.action = QStringLiteral(
        "Add the account \"Stock Write-off\" in Reckon, or map cost centre 9990 on the Mapping page to an "
        "account that exists there; then process the batch again. <b>Nothing</b> of the batch was posted.");
    finding.uses = {{QStringLiteral("FINANCIALINVENTORY"), 2, 50}};
    // Two identical findings give the grid two rows; only row 0 is inspected.
    TfrmPreflight dialog(QStringLiteral("1002"), {finding, finding});
    // A small size, so the long text would be cut off if the label did not wrap.
    dialog.resize(500, 300);
    dialog.show();

    const QTableWidget* grid = dialog.Findings();
    EXPECT_EQ(grid->item(0, 2)->toolTip(), finding.action);
    const auto* whatToDo = dialog.findChild<QLabel*>(QStringLiteral("lblWhatToDo"));
    ASSERT_NE(whatToDo, nullptr);
    EXPECT_EQ(whatToDo->text(), QStringLiteral("What to do: ") + finding.action);
    // Plain text shows the "<b>" in the action as typed, so the label equals the prefix plus the
    // action exactly.
    EXPECT_EQ(whatToDo->textFormat(), Qt::PlainText);
    EXPECT_TRUE(whatToDo->wordWrap());

    const struct {
        const char* name;
        const char* says;
    } buttons[] = {
        {"btnPostAnyway", "Post anyway: post the batch now"},
        {"btnSkipBatch", "Skip this batch: leave it in Pending, untouched"},
        {"btnOpenMapping", "Open Mapping: leave it in Pending, take no further batch"},
    };
    const auto* choices = dialog.findChild<QLabel*>(QStringLiteral("lblChoices"));
    ASSERT_NE(choices, nullptr);
    for (const auto& b : buttons) {
        const auto* button = dialog.findChild<QPushButton*>(QLatin1String(b.name));
        ASSERT_NE(button, nullptr) << b.name;
        // Checks only the start, so a tooltip may continue past the phrase; the next line then
        // requires the whole tooltip to appear in lblChoices.
        EXPECT_TRUE(button->toolTip().startsWith(QLatin1String(b.says))) << button->toolTip().toStdString();
        EXPECT_TRUE(choices->text().contains(button->toolTip())) << b.name;
    }
}
