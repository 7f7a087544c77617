/*
 * Checks the pure rules behind the settings screen, without a store or files: folder
 * normalisation, which required setting is reported missing first, which controls each master page
 * shows, where record actions act, the record button states per table state, and where the file
 * pickers start. Each rule is called directly with a table of cases.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "settings/PageRules.h"
#include "settings/SettingsPage.h"
#include "settings/SettingsValues.h"

using namespace tarvolaqb;

TEST(NormalisedFolder, AddsOneSeparatorOnlyWhereMissing) {
    // QDir::separator() is the native one, so on Windows the expected ending is a backslash.
    const QString sep = QDir::separator();
    struct Case {
        QString in;
        QString out;
    };
    // A path already ending in '/' is returned unchanged even where the native separator differs.
    // Empty input stays empty.
    for (const Case& c :
         {Case{QStringLiteral("/data/pending"), QStringLiteral("/data/pending") + sep},
          Case{QStringLiteral("/data/pending/"), QStringLiteral("/data/pending/")},
          Case{QStringLiteral("relative"), QStringLiteral("relative") + sep}, Case{QString(), QString()},
          // blanks only would otherwise become a separator that passes the check
          Case{QStringLiteral("   "), QString()}}) {
        EXPECT_EQ(NormalisedFolder(c.in), c.out) << c.in.toStdString();
    }
}

TEST(MissingSettingsItem, ReportsTheFirstMissingItemInOrder) {
    // Only the four required items are set; every other field keeps its default.
    SettingsValues full;
    full.Cutover = QDate(2020, 7, 1);
    full.InPath = QStringLiteral("/in/");
    full.OutPath = QStringLiteral("/out/");
    full.CompanyFile = QStringLiteral("/co/company.qbw");

    struct Case {
        const char* name;
        std::function<void(SettingsValues&)> change;
        QString item;
    };
    // Items are checked in the order Cutover Date, Receive Path, Send Path, Company File, and only
    // the first missing one is named. With both paths cleared, "noPaths" therefore names Receive
    // Path. Whitespace-only text counts as missing.
    const Case cases[] = {
        {"complete", [](SettingsValues&) {}, QString()},
        {"allEmptyNamesCutoverFirst", [](SettingsValues& v) { v = SettingsValues(); },
         QStringLiteral("Cutover Date")},
        {"noCutover", [](SettingsValues& v) { v.Cutover = QDate(); }, QStringLiteral("Cutover Date")},
        {"blankInPath", [](SettingsValues& v) { v.InPath = QStringLiteral("  \t"); },
         QStringLiteral("Receive Path")},
        {"noPaths",
         [](SettingsValues& v) {
             v.InPath.clear();
             v.OutPath.clear();
         },
         QStringLiteral("Receive Path")},
        {"blankOutPath", [](SettingsValues& v) { v.OutPath = QStringLiteral(" "); },
         QStringLiteral("Send Path")},
        {"blankCompany", [](SettingsValues& v) { v.CompanyFile = QStringLiteral("   "); },
         QStringLiteral("Company File")},
        // switches and the last run take no part in the check
        {"switchesOff",
         [](SettingsValues& v) {
             // The chained assignment turns all three switches off in one statement.
             v.RemoteConnection = v.UseClass = v.PostPOCreditTax = false;
             v.LastRun = QDateTime();
         },
         QString()},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh copy of the complete values, so only its own change can
        // make an item missing.
        SettingsValues values = full;
        c.change(values);
        EXPECT_EQ(MissingSettingsItem(values), c.item) << c.name;
    }
    // The item name is wrapped in parentheses after the fixed request.
    EXPECT_EQ(IncompleteSettingsMessage(QStringLiteral("Send Path")),
              QStringLiteral("Please complete Configuration Settings (Send Path)"));
}

TEST(PageRules, EachPageShowsItsOwnButtons) {
    struct Case {
        MasterPage page;
        bool panel, process, addDelete, debugGrid;
    };
    // Expected per page: Process shows the Process button and Add/Delete; Mapping shows the record
    // panel and Add/Delete; Setup shows only the record panel; Debug shows Add/Delete and binds
    // the debug grid.
    for (const Case& c : {Case{MasterPage::Process, false, true, true, false},
                          Case{MasterPage::Mapping, true, false, true, false},
                          Case{MasterPage::Setup, true, false, false, false},
                          Case{MasterPage::Debug, false, false, true, true}}) {
        // The page number is streamed on each failure, because the enum has no printer.
        const PageControls controls = ControlsForPage(c.page);
        EXPECT_EQ(controls.recordPanelVisible, c.panel) << int(c.page);
        EXPECT_EQ(controls.processVisible, c.process) << int(c.page);
        EXPECT_EQ(controls.addAndDeleteVisible, c.addDelete) << int(c.page);
        EXPECT_EQ(controls.debugGridBound, c.debugGrid) << int(c.page);
        // the Process button and the record panel share one place
        EXPECT_FALSE(controls.processVisible && controls.recordPanelVisible);
    }
}

TEST(PageRules, RecordActionsActOnlyWhereTheirButtonsShow) {
    const RecordAction all[] = {RecordAction::Add, RecordAction::Save, RecordAction::Cancel,
                                RecordAction::Delete};
    // All four actions act on Mapping and none on Process or Debug. On Setup only Save and Cancel
    // act, so Add and Delete do nothing there.
    for (RecordAction action : all) {
        EXPECT_TRUE(RecordActionShown(action, MasterPage::Mapping));
        EXPECT_FALSE(RecordActionShown(action, MasterPage::Process));
        EXPECT_FALSE(RecordActionShown(action, MasterPage::Debug));
        const bool saveOrCancel = action == RecordAction::Save || action == RecordAction::Cancel;
        EXPECT_EQ(RecordActionShown(action, MasterPage::Setup), saveOrCancel);
    }
}

TEST(PageRules, RecordButtonsFollowTheTableState) {
    struct Case {
        TableState state;
        bool hasRecords;
        std::optional<RecordButtonStates> expected;
    };
    // RecordButtonStates is given as add, save, cancel, del. In Browse, Add is always on and
    // Delete only when records exist. In Edit and Insert only Save and Cancel are on. An Inactive
    // table gives no button states at all.
    const Case cases[] = {
        {TableState::Browse, true, RecordButtonStates{true, false, false, true}},
        {TableState::Browse, false, RecordButtonStates{true, false, false, false}},
        {TableState::Edit, true, RecordButtonStates{false, true, true, false}},
        {TableState::Insert, false, RecordButtonStates{false, true, true, false}},
        {TableState::Inactive, true, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto got = RecordButtonsFor(c.state, c.hasRecords);
        // ASSERT ends the test on a presence mismatch, before the expected optional is
        // dereferenced below.
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << int(c.state);
        // For an expected nullopt there are no fields to compare.
        if (!got) continue;
        EXPECT_EQ(got->add, c.expected->add) << int(c.state) << c.hasRecords;
        EXPECT_EQ(got->save, c.expected->save) << int(c.state) << c.hasRecords;
        EXPECT_EQ(got->cancel, c.expected->cancel) << int(c.state) << c.hasRecords;
        EXPECT_EQ(got->del, c.expected->del) << int(c.state) << c.hasRecords;
    }
}

TEST(SettingsPage, PickersStartWhereTheFieldPoints) {
    // A non-blank field wins. A blank-only field falls back to the last folder used, and with both
    // empty the start is empty.
    EXPECT_EQ(FolderPickerStart(QStringLiteral("/data/in/"), QStringLiteral("/last")),
              QStringLiteral("/data/in/"));
    EXPECT_EQ(FolderPickerStart(QStringLiteral("  "), QStringLiteral("/last")), QStringLiteral("/last"));
    EXPECT_EQ(FolderPickerStart(QString(), QString()), QString());
    // The company file picker starts in the file's folder, with no trailing separator. A blank
    // field gives an empty start.
    EXPECT_EQ(CompanyFilePickerStart(QStringLiteral("/data/co/Company.qbw")), QStringLiteral("/data/co"));
    EXPECT_EQ(CompanyFilePickerStart(QStringLiteral(" ")), QString());
    // Both download addresses append a fixed path under /downloads/quickbooks/ to the given site
    // root.
    EXPECT_EQ(RdsClientAddress(QStringLiteral("https://example.test")),
              QStringLiteral("https://example.test/downloads/quickbooks/RDS30Client.exe"));
    EXPECT_EQ(RdsServerAddress(QStringLiteral("https://example.test")),
              QStringLiteral("https://example.test/downloads/quickbooks/RDSServer.exe"));
}
