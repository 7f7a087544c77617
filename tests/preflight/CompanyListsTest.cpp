#include <gtest/gtest.h>

#include "settings/CompanyLists.h"

using namespace tarvolaqb;

// Names compare as the package compares them: letter case and outer blanks
// ignored; a name listed active once is active.
TEST(CompanyList, StatesOfNames) {
    CompanyList list;
    list.Add(QStringLiteral("Sales:Retail"), true);
    list.Add(QStringLiteral("Old Stock"), false);
    list.Add(QStringLiteral("Twice"), false);
    list.Add(QStringLiteral("twice"), true);
    EXPECT_EQ(list.State(QStringLiteral(" sales:retail ")), NameState::Active);
    EXPECT_EQ(list.State(QStringLiteral("Old Stock")), NameState::Inactive);
    EXPECT_EQ(list.State(QStringLiteral("Twice")), NameState::Active);
    EXPECT_EQ(list.State(QStringLiteral("Sales")), NameState::Missing);
    list.SetUnreadable(QString());
    EXPECT_EQ(list.State(QStringLiteral("Sales:Retail")), NameState::Unknown);
    EXPECT_FALSE(list.Error().isEmpty());
}
