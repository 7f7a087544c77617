#pragma once

#include <map>

#include "gateway/RequestChannel.h"
#include "settings/CompanyLists.h"

namespace tarvolaqb {

// The company file's lists as the pre-flight check needs them: each read
// with one query (inactive elements included) the first time it is asked
// for, and kept for the life of this object, so one run asks once per list
// whatever the number of batches and codes. A list whose query fails is kept
// as unreadable, with the processor's or the package's message.
class CompanyListQueries : public CompanyListSource {
public:
    explicit CompanyListQueries(RequestChannel& channel) : channel_(channel) {}

    const CompanyList& List(ReckonList which) override;

private:
    // Reads one object's elements into the list; false with the message when the query failed.
    bool Read(const QString& object, CompanyList& list, QString& error);
    void Load(ReckonList which);

    RequestChannel& channel_;
    std::map<ReckonList, CompanyList> lists_;
};

}  // namespace tarvolaqb
