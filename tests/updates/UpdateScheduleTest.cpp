/*
 * Tests UpdateSchedule reading and writing CheckForUpdateOn and UpdateDays in a TestRegistry ini
 * file. Today is injected as the fixed kToday, and dates are written in TestLocale's short format
 * M/d/yy. Each case builds its own registry, so no stored value leaks from one case into the next.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "UpdatesFixtures.h"

using namespace tarvolaqb;

TEST(UpdateSchedule, FirstAutomaticStartSchedulesTwoWeeksAheadAndIsNotDue) {
    TestRegistry registry;
    // Asking whether a check is due is also what writes the first date and the default day count.
    EXPECT_FALSE(registry.schedule.NextUpdateDue());
    EXPECT_EQ(registry.Value("CheckForUpdateOn"), QStringLiteral("3/17/21"));
    EXPECT_EQ(registry.Value("UpdateDays"), QStringLiteral("14"));
}

TEST(UpdateSchedule, MissingDateFollowsStoredDays) {
    TestRegistry registry;
    registry.schedule.SetUpdateDaysInRegistry(30);
    EXPECT_FALSE(registry.schedule.NextUpdateDue());
    // 30 days after kToday is 4/2/21, and the 30 stored earlier is kept.
    EXPECT_EQ(registry.Value("CheckForUpdateOn"), QStringLiteral("4/2/21"));
    EXPECT_EQ(registry.Value("UpdateDays"), QStringLiteral("30"));
}

TEST(UpdateSchedule, DueOnAndAfterTheStoredDate) {
    struct Case {
        const char* stored;
        bool due;
    };
    // Due means the stored date is on or before kToday. Text that does not parse as a date is
    // never due.
    const Case cases[] = {
        {"3/2/21", true},   {"3/3/21", true}, {"3/4/21", false},   {"12/31/70", false},  // 2070, not 1970
        {"1/1/80", true},                                                                // 1980
        {"someday", false}, {"", false},      {"13/45/21", false},
    };
    for (const Case& c : cases) {
        TestRegistry registry;
        registry.store->setValue("CheckForUpdateOn", QString::fromLatin1(c.stored));
        EXPECT_EQ(registry.schedule.NextUpdateDue(), c.due) << c.stored;
        // Neither a due nor an unreadable date is rewritten by the test itself.
        EXPECT_EQ(registry.Value("CheckForUpdateOn"), QString::fromLatin1(c.stored));
    }
}

TEST(UpdateSchedule, StoredDaysWinOverTheAskedDays) {
    TestRegistry registry;
    // The asked days are stored only when no UpdateDays exists yet. Here kToday plus 5 gives
    // 3/8/21.
    registry.schedule.SetNextUpdateInRegistry(5);  // no days stored yet: 5 is kept
    EXPECT_EQ(registry.Value("CheckForUpdateOn"), QStringLiteral("3/8/21"));
    EXPECT_EQ(registry.Value("UpdateDays"), QStringLiteral("5"));

    registry.schedule.SetNextUpdateInRegistry(14);  // 5 is stored now: 14 is ignored
    EXPECT_EQ(registry.Value("CheckForUpdateOn"), QStringLiteral("3/8/21"));

    registry.schedule.SetUpdateDaysInRegistry(0);
    registry.schedule.SetNextUpdateInRegistry(14);
    // With 0 stored days the next check falls on kToday itself, which counts as due at once.
    EXPECT_EQ(registry.Value("CheckForUpdateOn"), QStringLiteral("3/3/21"));
    EXPECT_TRUE(registry.schedule.NextUpdateDue());
}

TEST(UpdateSchedule, UpdateDaysThatAreNotANumberReadAsFourteen) {
    // Empty text and a fraction are not whole numbers, so both fall back to 14. The asked 3 days
    // then lose to that 14, giving 3/17/21.
    for (const char* stored : {"abc", "", "7.5"}) {
        TestRegistry registry;
        registry.store->setValue("UpdateDays", QString::fromLatin1(stored));
        EXPECT_EQ(registry.schedule.GetUpdateDaysInRegistry(), 14) << stored;
        registry.schedule.SetNextUpdateInRegistry(3);
        EXPECT_EQ(registry.Value("CheckForUpdateOn"), QStringLiteral("3/17/21")) << stored;
    }
}

TEST(UpdateSchedule, KeyThatCannotBeOpenedIsNeverDueAndWritesNothing) {
    QTemporaryDir dir;
    QFile plain(dir.filePath("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    // A key below a plain file can never be created.
    auto unopenable = std::make_shared<QSettings>(dir.filePath("plain/key.ini"), QSettings::IniFormat);
    UpdateSchedule cannotOpen(unopenable, TestLocale(), [] { return kToday; });
    UpdateSchedule none(nullptr, TestLocale(), [] { return kToday; });
    // Both a store that cannot be opened and no store at all report not due and 14 days, and the
    // setters change nothing.
    for (UpdateSchedule* schedule : {&cannotOpen, &none}) {
        EXPECT_FALSE(schedule->NextUpdateDue());
        EXPECT_FALSE(schedule->NextUpdateDue());
        EXPECT_EQ(schedule->GetUpdateDaysInRegistry(), 14);
        schedule->SetUpdateDaysInRegistry(1);
        schedule->SetNextUpdateInRegistry(1);
        EXPECT_EQ(schedule->GetUpdateDaysInRegistry(), 14);
    }
    EXPECT_EQ(unopenable->allKeys(), QStringList());
}

TEST(UpdateSchedule, DatesRoundTripInOtherShortFormats) {
    for (const QLocale& locale : {QLocale(QLocale::English, QLocale::NewZealand), QLocale(QLocale::German),
                                  QLocale(QLocale::Japanese)}) {
        TestRegistry registry;
        UpdateSchedule schedule(registry.store, locale, [] { return kToday; });
        // Zero days puts today's date into the store in the locale's short format. Parsing it back
        // in the same locale must give kToday.
        schedule.SetNextUpdateInRegistry(0);
        EXPECT_EQ(schedule.ParseDate(registry.Value("CheckForUpdateOn")), kToday)
            << locale.name().toStdString();
        EXPECT_TRUE(schedule.NextUpdateDue()) << locale.name().toStdString();
    }
}
