#pragma once

#include <QObject>

#include "settings/PageRules.h"

namespace tarvolaqb {

// What the record actions (Add, Save, Cancel, Delete) and the record buttons
// need of the table they act on: the settings record or a mapping table.
// Listeners connect to its signals with themselves as the receiver, so a
// listener that goes away is disconnected whatever the order of destruction.
class RecordTable : public QObject {
    Q_OBJECT
public:
    ~RecordTable() override = default;

    virtual TableState State() const = 0;
    virtual bool HasRecords() const = 0;
    // Starts a new blank row (a table that holds one record edits it instead).
    virtual void Append() = 0;
    // Stores the row being edited; a refused or failed post leaves it in edit.
    virtual void Post() = 0;
    // Drops the row's pending changes.
    virtual void Cancel() = 0;
    // Removes the current row.
    virtual void Delete() = 0;
    // The current row in a few words for the question before it is deleted;
    // empty for a table without rows of its own.
    virtual QString DescribeCurrent() const { return {}; }

Q_SIGNALS:
    // Whenever State() may have changed (the record buttons follow it).
    void stateChanged();
};

}  // namespace tarvolaqb
