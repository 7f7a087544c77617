/*
 * Holds the saved record and a pending copy. Edit copies the saved record into the buffer, Post
 * stores the buffer after beforePost, and Cancel drops it, each emitting stateChanged.
 */
#include "settings/SettingsRecord.h"

namespace tarvolaqb {

void SettingsRecord::Replace(std::optional<SettingsValues> record) {
    saved_ = std::move(record);
    editing_ = inserting_ = false;
    Q_EMIT stateChanged();
}

void SettingsRecord::Edit() {
    if (editing_) return;
    // With no saved record the edit is an insert, starting from default values.
    inserting_ = !saved_.has_value();
    buffer_ = saved_.value_or(SettingsValues());
    editing_ = true;
    Q_EMIT stateChanged();
}

void SettingsRecord::Change(const std::function<void(SettingsValues&)>& change) {
    Edit();
    // Edit does nothing while already editing, so successive changes accumulate in one buffer.
    change(buffer_);
}

TableState SettingsRecord::State() const {
    if (!editing_) return TableState::Browse;
    return inserting_ ? TableState::Insert : TableState::Edit;
}

void SettingsRecord::Post() {
    if (!editing_) return;
    SettingsValues values = buffer_;
    // beforePost works on a copy; if it throws, saved_ and the edit state stay as they were, and
    // the user's values remain pending.
    if (beforePost) beforePost(values);
    saved_ = std::move(values);
    editing_ = inserting_ = false;
    Q_EMIT stateChanged();
    // afterPost runs once the state is back to Browse with Saved() holding the new values; a throw
    // from it does not undo the post.
    if (afterPost) afterPost();
}

void SettingsRecord::Cancel() {
    if (!editing_) return;
    editing_ = inserting_ = false;
    Q_EMIT stateChanged();
}

}  // namespace tarvolaqb
