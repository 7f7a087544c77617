/*
 * Checks that ToPositional replaces each :name marker with a ? placeholder and lists the names in
 * marker order. Markers inside quoted strings, double-quoted names and both comment styles stay as
 * written.
 */
#include <gtest/gtest.h>

#include "store/firebird/NamedParameters.h"

using tarvolaqb::firebird::ToPositional;

namespace {

// An input statement, its expected positional form and the expected names, one per marker, in
// order.
struct Case {
    const char* sql;
    const char* positional;
    QStringList names;
};

TEST(NamedParameters, MarkersOnlyOutsideLiteralsNamesAndComments) {
    const Case cases[] = {
        {"select * from T where A=:FLT and B=:TransDate",
         "select * from T where A=? and B=?",
         {"FLT", "TRANSDATE"}},
        {"update T set A=:V where B=:V", "update T set A=? where B=?", {"V", "V"}},
        {"select ':NOT' from T where A=:A", "select ':NOT' from T where A=?", {"A"}},
        {"select 'it''s :X' from T", "select 'it''s :X' from T", {}},
        {"select \":Q\" from T -- :C\nwhere A=:A", "select \":Q\" from T -- :C\nwhere A=?", {"A"}},
        {"select /* :C */ 1 from T where A = :A_1$", "select /* :C */ 1 from T where A = ?", {"A_1$"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        const auto out = ToPositional(QString::fromLatin1(c.sql));
        EXPECT_EQ(out.sql, QString::fromLatin1(c.positional));
        // Names come back upper-cased, so TransDate becomes TRANSDATE. A repeated name is listed
        // once per use, and digits, _ and $ belong to a name.
        EXPECT_EQ(out.names, c.names);
    }
}

}  // namespace
