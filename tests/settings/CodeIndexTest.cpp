/*
 * Checks that CodeIndex finds codes ignoring case, keeps the row from the first Add when two codes
 * differ only in case, and returns -1 for an unknown or untrimmed code. It also indexes an empty
 * code and forgets every entry after Clear.
 */
#include <gtest/gtest.h>

#include "settings/CodeIndex.h"

using namespace tarvolaqb;

TEST(CodeIndex, IgnoresCaseAndKeepsTheFirstRow) {
    CodeIndex index;
    index.Add(QStringLiteral("Sales-01"), 0);
    index.Add(QStringLiteral("SALES-01"), 1);
    index.Add(QStringLiteral("gst"), 2);
    index.Add(QString(), 3);
    struct Case {
        QString code;
        int row;
    };
    for (const Case& c : {Case{QStringLiteral("sales-01"), 0}, Case{QStringLiteral("SALES-01"), 0},
                          Case{QStringLiteral("GST"), 2}, Case{QStringLiteral("GST "), -1},
                          Case{QStringLiteral("absent"), -1}, Case{QString(), 3}}) {
        EXPECT_EQ(index.Find(c.code), c.row) << c.code.toStdString();
    }
    index.Clear();
    EXPECT_EQ(index.Find(QStringLiteral("gst")), -1);
}
