#pragma once

#include <functional>
#include <optional>

#include "settings/RecordTable.h"
#include "settings/SettingsValues.h"

namespace tarvolaqb {

// The one-record settings table. The first edit of an empty table creates the
// record; edits stay pending until Post or Cancel, and readers see them.
class SettingsRecord : public RecordTable {
    Q_OBJECT
public:
    // The values readers see: the pending edit while there is one.
    const SettingsValues& Current() const {
        return editing_ ? buffer_ : saved_.has_value() ? *saved_ : empty_;
    }
    // The stored record, none before the first post.
    const std::optional<SettingsValues>& Saved() const { return saved_; }
    // Replaces the stored record (a file load) and drops any pending edit.
    void Replace(std::optional<SettingsValues> record);

    // Puts the record in edit (creating it when the table is empty).
    void Edit();
    // Changes the pending record; the record goes into edit first.
    void Change(const std::function<void(SettingsValues&)>& change);

    // RecordTable
    TableState State() const override;
    bool HasRecords() const override { return saved_.has_value(); }
    void Append() override { Edit(); }
    void Post() override;
    void Cancel() override;
    void Delete() override {}

    // The owner's hooks, not notifications: each may throw, which ends the
    // action (a signal must not carry an exception).
    // Normalises the pending values; may refuse the post by throwing.
    std::function<void(SettingsValues&)> beforePost;
    // After the record is stored (the file is saved and the settings applied here).
    std::function<void()> afterPost;

private:
    std::optional<SettingsValues> saved_;
    SettingsValues buffer_;
    SettingsValues empty_;
    bool editing_ = false;
    bool inserting_ = false;
};

}  // namespace tarvolaqb
