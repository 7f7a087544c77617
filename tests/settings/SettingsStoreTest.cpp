/*
 * Drives SettingsStore against real files in two temporary folders, one for the program and one
 * for pending data. Its apply steps are replaced by Opened's recording lambdas and its user
 * interface by RecordingUserInterface. SetUp writes a placeholder ACLINK.FDB and installs the
 * steps before anything loads. Tests write alsetup.cfg, then call LoadSettings, then ApplySettings
 * or Setup().Change and Post. They then inspect the saved file, the recorded step list, the
 * messages, close requests and button states. Several tests swap in a fresh program folder and
 * build their own store, so each case starts from a clean folder.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "TestFiles.h"
#include "core/LinkError.h"
#include "core/RecordingUserInterface.h"
#include "settings/SettingsStore.h"
#include "settings/TableFiles.h"

using namespace tarvolaqb;

namespace {

// Records what applying the settings opened, in order.
struct Opened {
    // Each apply step appends its text here in call order; tests compare the whole list or search
    // it.
    QStringList steps;
    // Set to make the database open throw LinkError after it has been recorded.
    bool databaseFails = false;
    // Set to make the session open throw LinkError after it has been recorded.
    bool sessionFails = false;
    // Value returned by the customer check step.
    bool customerExists = true;

    // Gives the four callables in the order ApplySteps takes them: close database, open database,
    // open session and check customer. Each captures this, so the Opened object must outlive any
    // store holding them.
    ApplySteps Steps() {
        return {[this] { steps << "close database"; },
                [this](const QString& file, const QString& password) {
                    // Only the file name is recorded, so the temporary folder's path never varies
                    // the step text, while the password passed by the store appears in full.
                    steps << "open database " + QFileInfo(file).fileName() + " " + password;
                    if (databaseFails) throw LinkError(QStringLiteral("I/O error for file ACLINK.FDB"));
                },
                [this](const QString& company, bool remote) {
                    // The remote flag is written as " remote" or " local", so tests can tell a
                    // remote reopen from a local one.
                    steps << "open session " + QFileInfo(company).fileName() +
                                 (remote ? " remote" : " local");
                    if (sessionFails) throw LinkError(QStringLiteral("Could not start QuickBooks."));
                },
                [this] {
                    steps << "check customer";
                    return customerExists;
                }};
    }
};

class Settings : public ::testing::Test {
public:
    // Both folders must exist, and a database file must be present so the not-found branch is
    // avoided unless a test removes it. Steps are installed before any test loads or applies.
    void SetUp() override {
        ASSERT_TRUE(program.isValid() && pending.isValid());
        ASSERT_TRUE(WriteBytes(InProgram("ACLINK.FDB"), "database"));
        store.SetApplySteps(opened.Steps());
    }
    QString InProgram(const QString& name) const { return QDir(program.path()).filePath(name); }

    // A complete record saved in "alsetup.cfg", as an earlier session left it.
    void SaveComplete(const std::function<void(SettingsValues&)>& change = {}) {
        SettingsValues values;
        values.InPath = pending.path() + QStringLiteral("/");
        values.OutPath = pending.path() + QStringLiteral("/out/");
        values.CompanyFile = QStringLiteral("/data/company.qbw");
        values.Cutover = QDate(2021, 7, 1);
        if (change) change(values);
        SaveSettingsFile(values, InProgram("alsetup.cfg"));
    }

    // Members are built in declaration order, so program exists before store takes its path.
    // Opened is declared before store, so it outlives the store that holds its lambdas.
    QTemporaryDir program, pending;
    RecordingUserInterface ui;
    Opened opened;
    SettingsStore store{program.path(), &ui};
};

}  // namespace

TEST_F(Settings, ASavedRecordRoundTripsWithEveryField) {
    SettingsValues values;
    values.InPath = QStringLiteral("/in/");
    values.OutPath = QStringLiteral("/out/");
    values.CompanyFile = QStringLiteral("/co/Company Ltd.qbw");
    // Milliseconds are included, so the equality below shows that the stamp keeps them.
    values.LastRun = QDateTime(QDate(2021, 3, 3), QTime(17, 45, 12, 250));
    values.Cutover = QDate(2020, 12, 31);
    values.RemoteConnection = true;
    values.PostPOCreditTax = true;
    SaveSettingsFile(values, InProgram("alsetup.cfg"));
    const std::optional<SettingsValues> read = LoadSettingsFile(InProgram("alsetup.cfg"));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->InPath, values.InPath);
    EXPECT_EQ(read->OutPath, values.OutPath);
    EXPECT_EQ(read->CompanyFile, values.CompanyFile);
    EXPECT_EQ(read->LastRun, values.LastRun);
    EXPECT_EQ(read->Cutover, values.Cutover);
    EXPECT_TRUE(read->RemoteConnection);
    // UseClass was never set, so it must read back as false.
    EXPECT_FALSE(read->UseClass);
    EXPECT_TRUE(read->PostPOCreditTax);

    SaveSettingsFile(SettingsValues(), InProgram("empty.cfg"));
    const std::optional<SettingsValues> empty = LoadSettingsFile(InProgram("empty.cfg"));
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->LastRun.isNull());
    EXPECT_TRUE(empty->Cutover.isNull());
}

TEST_F(Settings, StartUpWithoutASettingsFileAsksForTheCutoverDate) {
    // With no alsetup.cfg, loading names the first missing item, shows a count of zero and
    // disables Process.
    store.LoadSettings();
    EXPECT_FALSE(store.SettingsComplete());
    EXPECT_EQ(ui.MessageTexts(), QStringList{"Please complete Configuration Settings (Cutover Date)"});
    EXPECT_EQ(ui.pendingLabel, QStringLiteral("There are [0] files waiting to be processed"));
    EXPECT_FALSE(ui.processEnabled);
}

TEST_F(Settings, PendingLabelAndProcessButtonFollowTheCount) {
    SaveComplete();
    store.LoadSettings();
    struct Case {
        int files;
        QString label;
        bool enabled;
    };
    // Names repeat across cases (RN_0, then RN_0 and RN_1), so the folder holds 0, then 1, then 2
    // files. Process is enabled only from one file up.
    for (const Case& c : {Case{0, "There are [0] files waiting to be processed", false},
                          Case{1, "There is [1] file waiting to be processed", true},
                          Case{2, "There are [2] files waiting to be processed", true}}) {
        for (int i = 0; i < c.files; ++i)
            ASSERT_TRUE(WriteBytes(QDir(pending.path()).filePath(QStringLiteral("RN_%1.dat").arg(i)), "x"));
        // The count is taken again on each call rather than kept from load.
        store.ShowPendingCount();
        EXPECT_EQ(ui.pendingLabel, c.label);
        EXPECT_EQ(ui.processEnabled, c.enabled) << c.files;
    }
}

TEST_F(Settings, SavingNormalisesThePathsWritesTheFileAndApplies) {
    store.LoadSettings();
    // InPath is given without a trailing separator and is saved with the native one appended;
    // OutPath already ends in '/' and is kept.
    store.Setup().Change([this](SettingsValues& v) {
        v.Cutover = QDate(2021, 1, 1);
        v.InPath = pending.path();
        v.OutPath = QStringLiteral("/out/");
        v.CompanyFile = QStringLiteral("/data/company.qbw");
    });
    EXPECT_EQ(store.Setup().State(), TableState::Insert);  // the first edit creates the record
    // Posting saves alsetup.cfg and then runs all four apply steps; with none failing, no message
    // is shown.
    store.Setup().Post();

    const std::optional<SettingsValues> saved = LoadSettingsFile(InProgram("alsetup.cfg"));
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->InPath, pending.path() + QDir::separator());
    EXPECT_EQ(saved->OutPath, QStringLiteral("/out/"));
    EXPECT_EQ(saved->CompanyFile, QStringLiteral("/data/company.qbw"));
    EXPECT_EQ(opened.steps, (QStringList{"close database", "open database ACLINK.FDB masterkey",
                                         "open session company.qbw local", "check customer"}));
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(Settings, AToggleSavesAndReappliesButTheLastRunStampOnlySaves) {
    SaveComplete();
    store.LoadSettings();
    // A switch change alone still saves and applies once; the single "check customer" below counts
    // that one apply.
    store.Setup().Change([](SettingsValues& v) { v.UseClass = true; });
    store.Setup().Post();
    EXPECT_TRUE(LoadSettingsFile(InProgram("alsetup.cfg"))->UseClass);
    EXPECT_EQ(opened.steps.count("check customer"), 1);

    opened.steps.clear();
    const QDateTime end(QDate(2021, 8, 2), QTime(6, 30));
    // The last-run stamp is written to the file without running any apply step.
    store.StampLastRun(end);
    EXPECT_EQ(LoadSettingsFile(InProgram("alsetup.cfg"))->LastRun, end);
    EXPECT_TRUE(opened.steps.isEmpty());  // nothing reopened

    // the flag is cleared again: the next post applies
    store.Setup().Change([](SettingsValues& v) { v.UseClass = false; });
    store.Setup().Post();
    EXPECT_FALSE(opened.steps.isEmpty());
}

// A post reopens the company-file session (with its pause) only when the
// company file or the remote connection changed, or the last open failed;
// everything else is applied at once.
TEST_F(Settings, APostReopensTheSessionOnlyWhenItsSettingsChanged) {
    // arrange may fail an earlier post. change is the edit under test. sessionsOpened lists the
    // "open session" steps that the post must record.
    struct Case {
        const char* name;
        std::function<void(SettingsStore&, Opened&)> arrange;
        std::function<void(SettingsValues&)> change;
        QStringList sessionsOpened;
    };
    for (const Case& c : {
             Case{"a switch", {}, [](SettingsValues&v) { v.UseClass = true; }, {}},
             Case{"the cutover and a path",
                  {},
                  [](SettingsValues&v) {
                      v.Cutover = QDate(2022, 1, 1);
                      v.OutPath = QStringLiteral("/elsewhere/");
                  },
                  {}},
             Case{"the company file",
                  {},
                  [](SettingsValues&v) { v.CompanyFile = QStringLiteral("/data/other.qbw"); },
                  {"open session other.qbw local"}},
             Case{"the remote connection",
                  {},
                  [](SettingsValues&v) { v.RemoteConnection = true; },
                  {"open session company.qbw remote"}},
             Case{"a switch after a failed open",
                  [](SettingsStore&store, Opened&opened) {
                      opened.sessionFails = true;
                      store.Setup().Change(
                          [](SettingsValues& v) { v.CompanyFile = QStringLiteral("/x/a.qbw"); });
                      EXPECT_THROW(store.Setup().Post(), LinkError);
                      opened.sessionFails = false;
                  },
                  [](SettingsValues&v) { v.UseClass = true; },
                  {"open session a.qbw local"}},
         }) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        // Swapping gives each case a new program folder; the old one, now held by dir, is removed
        // when dir leaves scope at the end of the iteration.
        program.swap(dir);
        ASSERT_TRUE(WriteBytes(InProgram("ACLINK.FDB"), "database"));
        SaveComplete();
        // Assigning in place resets the flags and steps but keeps the object's address, so lambdas
        // already captured by the fixture's store stay valid.
        opened = Opened();
        RecordingUserInterface face;
        // A separate store built on the new folder starts from the record just saved there.
        SettingsStore fresh(program.path(), &face);
        fresh.SetApplySteps(opened.Steps());
        fresh.LoadSettings();
        // The first apply opens the session once, locally, as the baseline that later posts are
        // compared against.
        fresh.ApplySettings();
        ASSERT_EQ(opened.steps.count("open session company.qbw local"), 1);
        // In the failed-open case, a post with another company file throws from the session step.
        // Only a switch then changes, yet the next post reopens a.qbw because the last open
        // failed.
        if (c.arrange) c.arrange(fresh, opened);
        opened.steps.clear();
        fresh.Setup().Change(c.change);
        fresh.Setup().Post();
        QStringList sessions;
        // Only session openings are compared, since the other steps run on every post.
        for (const QString& step : opened.steps)
            if (step.startsWith("open session")) sessions.append(step);
        EXPECT_EQ(sessions, c.sessionsOpened);
        // Even without a reopen, each post closes the database first and checks the customer last.
        EXPECT_EQ(opened.steps.first(), QStringLiteral("close database")) << "the rest is applied";
        EXPECT_EQ(opened.steps.last(), QStringLiteral("check customer"));
    }
}

TEST_F(Settings, ApplyingReportsEachFailureInBothForms) {
    struct Case {
        const char* name;
        std::function<void(Settings&)> arrange;
        QStringList steps;
        QString text;
        QString backgroundLine;
        int closeRequests;
        int pageShown;
    };
    // the database file's path is filled in per run: each run has its own program folder
    const QString missing = QStringLiteral("The accounting link database was not found\r%1");
    // databaseMissing stops after the close and shows the path after a CR, with an "Error: "
    // background line. databaseFails shows the exception text and requests one close. incomplete
    // stops after the database opens, with an information message. noCustomer shows no message but
    // opens the configuration page once.
    const Case cases[] = {
        {"databaseMissing",
         [](Settings& t) { QFile::remove(t.InProgram("ACLINK.FDB")); },
         {"close database"},
         missing,
         QStringLiteral("Error: ") + missing,
         0,
         0},
        // the close request waits for the event loop: the other steps still run
        {"databaseFails",
         [](Settings& t) { t.opened.databaseFails = true; },
         {"close database", "open database ACLINK.FDB masterkey", "open session company.qbw local",
          "check customer"},
         "I/O error for file ACLINK.FDB",
         "",
         1,
         0},
        {"incomplete",
         [](Settings& t) { t.SaveComplete([](SettingsValues& v) { v.OutPath = "  "; }); },
         {"close database", "open database ACLINK.FDB masterkey"},
         "Please complete Configuration Settings (Send Path)",
         "",
         0,
         0},
        {"noCustomer",
         [](Settings& t) { t.opened.customerExists = false; },
         {"close database", "open database ACLINK.FDB masterkey", "open session company.qbw local",
          "check customer"},
         "",
         "",
         0,
         1},
    };
    for (const Case& c : cases) {
        // Each case runs with a foreground and a background user interface; the expected outcome
        // is the same in both.
        for (bool background : {false, true}) {
            QTemporaryDir dir;
            program.swap(dir);
            ASSERT_TRUE(WriteBytes(InProgram("ACLINK.FDB"), "database"));
            opened = Opened();
            SaveComplete();
            // arrange runs before the store is built, so the store loads whatever files the case
            // removed or rewrote.
            c.arrange(*this);
            RecordingUserInterface face(background);
            SettingsStore fresh(program.path(), &face);
            fresh.SetApplySteps(opened.Steps());
            fresh.LoadSettings();
            fresh.ApplySettings();
            EXPECT_EQ(opened.steps, c.steps) << c.name;
            ASSERT_EQ(face.messages.size(), c.text.isEmpty() ? 0 : 1) << c.name;
            // The message shows the path with native separators, so the expected text is built the
            // same way.
            const QString database = QDir::toNativeSeparators(InProgram("ACLINK.FDB"));
            if (!c.text.isEmpty()) {
                // Error is expected when a close was requested or the text mentions the database:
                // databaseMissing and databaseFails give Error, and incomplete gives Information.
                EXPECT_EQ(face.messages[0].kind, c.closeRequests || c.text.contains("database")
                                                     ? MessageKind::Error
                                                     : MessageKind::Information)
                    << c.name;
                EXPECT_EQ(face.messages[0].text, c.text.contains("%1") ? c.text.arg(database) : c.text)
                    << c.name;
                EXPECT_EQ(face.messages[0].backgroundLine,
                          c.backgroundLine.contains("%1") ? c.backgroundLine.arg(database) : c.backgroundLine)
                    << c.name;
            }
            EXPECT_EQ(face.closeRequests, c.closeRequests) << c.name;
            // CloseRequested() on the store must agree with whether the interface received a close
            // request.
            EXPECT_EQ(fresh.CloseRequested(), c.closeRequests > 0) << c.name;
            EXPECT_EQ(face.configurationPageShown, c.pageShown) << c.name;
        }
    }
}

TEST_F(Settings, ASessionErrorEndsTheApplyBeforeTheCustomerCheck) {
    SaveComplete();
    opened.sessionFails = true;
    store.LoadSettings();
    // A session failure leaves ApplySettings as a LinkError instead of a message, and the last
    // step recorded is the session open, so the customer check never runs.
    EXPECT_THROW(store.ApplySettings(), LinkError);
    EXPECT_EQ(opened.steps.last(), QStringLiteral("open session company.qbw local"));
}

TEST_F(Settings, WithoutTheDatabaseNoMappingIsLoaded) {
    SaveComplete();
    store.LoadSettings();
    store.ApplySettings();
    // A Terms mapping is posted while the database is present, so it would be found later if the
    // mappings loaded.
    store.Mappings().Terms().Append();
    store.Mappings().Terms().SetEditValue("TarvolaCode", "30DAYS");
    store.Mappings().Terms().SetEditValue("QBCode", "Net 30");
    store.Mappings().Terms().Post();
    QFile::remove(InProgram("ACLINK.FDB"));
    opened.steps.clear();

    // The restarted store shares ui, and it is given steps that record into the same cleared list.
    SettingsStore restarted(program.path(), &ui);
    restarted.SetApplySteps(opened.Steps());
    restarted.LoadSettings();
    restarted.ApplySettings();
    // With the database gone, the mapping tables stay Inactive, the saved term gives no code, and
    // the customer is not checked.
    EXPECT_EQ(restarted.Mappings().Accounts().State(), TableState::Inactive);
    EXPECT_EQ(restarted.Mappings().GetTermsCode("30DAYS"), QString());
    EXPECT_FALSE(opened.steps.contains("check customer"));
}

TEST_F(Settings, AFailedSaveNamesTheFileKeepsTheRecordAndDoesNotApply) {
    store.LoadSettings();
    // A directory named alsetup.cfg makes the settings file impossible to write.
    ASSERT_TRUE(QDir(program.path()).mkdir(QStringLiteral("alsetup.cfg")));
    store.Setup().Change([](SettingsValues& v) { v.Cutover = QDate(2021, 1, 1); });
    try {
        store.Setup().Post();
        ADD_FAILURE() << "the save did not fail";
    } catch (const LinkError& error) {
        // The save error's message must name the file.
        EXPECT_TRUE(error.message().contains(QStringLiteral("alsetup.cfg"))) << error.message().toStdString();
    }
    // The edited value stays in the store's record after the failed save, and no apply step runs.
    EXPECT_EQ(store.Values().Cutover, QDate(2021, 1, 1));
    EXPECT_TRUE(opened.steps.isEmpty());
}

TEST_F(Settings, AnUnreadableSettingsFileStopsTheStartUp) {
    // The same directory makes the settings file unreadable, so loading throws instead of starting
    // with defaults.
    ASSERT_TRUE(QDir(program.path()).mkdir(QStringLiteral("alsetup.cfg")));
    EXPECT_THROW(store.LoadSettings(), LinkError);
}

TEST_F(Settings, LeavingTheSettingsPageNeedsCompleteSettings) {
    SaveComplete([](SettingsValues& v) { v.CompanyFile.clear(); });
    store.LoadSettings();
    store.PageChanged(MasterPage::Setup);
    // Leaving Setup is refused while the Company File is blank, and the message names that item.
    EXPECT_FALSE(store.PageChanging(MasterPage::Setup));
    EXPECT_EQ(ui.MessageTexts(), QStringList{"Please complete Configuration Settings (Company File)"});

    // a pending edit counts, though it is not saved by leaving
    store.Setup().Change([](SettingsValues& v) { v.CompanyFile = QStringLiteral("/data/company.qbw"); });
    EXPECT_TRUE(store.PageChanging(MasterPage::Setup));
    store.PageChanged(MasterPage::Process);
    // Leaving keeps the record in Edit, and the file still has no company file.
    EXPECT_EQ(store.Setup().State(), TableState::Edit);
    EXPECT_TRUE(LoadSettingsFile(InProgram("alsetup.cfg"))->CompanyFile.isEmpty());

    // other pages may always be left, and every change resets the Mapping page to Accounts
    store.MappingPageChanged(MappingPage::Terms);
    EXPECT_TRUE(store.PageChanging(MasterPage::Mapping));
    EXPECT_EQ(store.InnerPage(), MappingPage::Accounts);
}

TEST_F(Settings, RecordActionsActOnlyOnTheCurrentTableWhereTheirButtonsShow) {
    SaveComplete();
    store.LoadSettings();
    store.ApplySettings();
    TextTable& terms = store.Mappings().Terms();
    terms.Append();
    terms.SetEditValue("TarvolaCode", "30DAYS");
    terms.Post();
    // This snapshot lets later checks tell whether a delete was written to termsmap.cfg.
    const QByteArray saved = ReadBytes(InProgram("termsmap.cfg"));
    // Two Yes answers are queued, so a Delete that wrongly asked on Process or Setup would go
    // ahead; the empty question list below shows that none asked.
    ui.answers = {true, true};

    // Process page: none of the four act
    store.PageChanged(MasterPage::Process);
    for (RecordAction action :
         {RecordAction::Add, RecordAction::Delete, RecordAction::Save, RecordAction::Cancel})
        store.RunRecordAction(action);
    // Configuration Settings page: Add and Delete do nothing
    store.PageChanged(MasterPage::Setup);
    store.RunRecordAction(RecordAction::Add);
    store.RunRecordAction(RecordAction::Delete);
    EXPECT_EQ(store.Setup().State(), TableState::Browse);
    EXPECT_TRUE(ui.questions.isEmpty());

    // Mapping page, Terms: Delete answered No changes nothing
    store.PageChanged(MasterPage::Mapping);
    store.MappingPageChanged(MappingPage::Terms);
    // After the inner page changes to Terms, record actions act on the Terms table.
    EXPECT_EQ(store.CurrentTable(), &terms);
    // This answer replaces the queue, so the Delete that follows is answered No.
    ui.answers = {false};
    store.RunRecordAction(RecordAction::Delete);
    // The question names the row it would delete.
    EXPECT_EQ(ui.questions,
              QStringList{"Are you sure you wish to delete this Record?\n\nTarvola Code \"30DAYS\", "
                          "Reckon Code \"\"\n\nThe delete is saved at once and cannot be undone."});
    EXPECT_EQ(terms.RowCount(), 1);
    EXPECT_EQ(ReadBytes(InProgram("termsmap.cfg")), saved);

    // Add, Cancel, and Delete answered Yes
    store.RunRecordAction(RecordAction::Add);
    EXPECT_EQ(terms.State(), TableState::Insert);
    EXPECT_FALSE(store.RecordButtons()->add);
    store.RunRecordAction(RecordAction::Cancel);
    EXPECT_EQ(terms.RowCount(), 1);
    ui.answers = {true};
    // The Yes answer deletes the only row, writes the file at once and turns Delete off, since no
    // rows remain.
    store.RunRecordAction(RecordAction::Delete);
    EXPECT_EQ(terms.RowCount(), 0);
    EXPECT_FALSE(store.RecordButtons()->del);
    EXPECT_NE(ReadBytes(InProgram("termsmap.cfg")), saved);
}

TEST_F(Settings, RecordButtonsFollowOnlyTheCurrentTable) {
    SaveComplete();
    store.LoadSettings();
    int refreshes = 0;
    const QObject counter;  // goes before `refreshes` does, and disconnects
    QObject::connect(&store, &SettingsStore::recordButtonsChanged, &counter, [&refreshes] { ++refreshes; });
    // Making Setup the current table refreshes the buttons at least once.
    store.PageChanged(MasterPage::Setup);
    EXPECT_EQ(store.CurrentTable(), &store.Setup());
    EXPECT_GT(refreshes, 0);
    const auto setupButtons = store.RecordButtons();
    ASSERT_TRUE(setupButtons.has_value());
    EXPECT_TRUE(setupButtons->del);  // a settings record exists

    // a state change of a table that is not current refreshes nothing
    refreshes = 0;
    // Terms is not the current table, so opening it and appending to it send no refresh.
    store.Mappings().Terms().Open();
    store.Mappings().Terms().Append();
    EXPECT_EQ(refreshes, 0);
    // Editing the current Setup table sends exactly one refresh and turns Save on.
    store.Setup().Edit();
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(store.RecordButtons()->save);
    // Cancel returns Setup to Browse so no pending edit is left.
    store.Setup().Cancel();
}

TEST_F(Settings, EnteringTheMappingPageSeedsTheAccountsFromTheTakenOverLookup) {
    SaveComplete();
    // The lookup is written into the pending folder; applying the settings copies it into the
    // program folder.
    WriteLookup(QDir(pending.path()).filePath("costcentre.lup"), {"CostCentreCode", "CostCentreDescription"},
                {{"SALES", "Sales"}, {"ADMIN", "Admin"}});
    store.LoadSettings();
    store.ApplySettings();
    EXPECT_TRUE(QFile::exists(InProgram("costcentre.lup")));
    store.MappingPageChanged(MappingPage::Terms);
    // Leaving the Process page is always allowed, whatever the settings.
    ASSERT_TRUE(store.PageChanging(MasterPage::Process));
    // Entering Mapping resets the inner page from Terms to Accounts and fills Accounts from the
    // lookup's two rows.
    const PageControls controls = store.PageChanged(MasterPage::Mapping);
    EXPECT_TRUE(controls.recordPanelVisible);
    EXPECT_EQ(store.CurrentTable(), &store.Mappings().Accounts());  // the inner page was reset to Accounts
    EXPECT_EQ(store.Mappings().Accounts().RowCount(), 2);
    store.PageChanged(MasterPage::Process);
    // Entering Mapping again leaves two rows, so the accounts are not seeded twice.
    store.PageChanged(MasterPage::Mapping);
    EXPECT_EQ(store.Mappings().Accounts().RowCount(), 2);
}
