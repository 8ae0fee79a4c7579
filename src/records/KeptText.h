#pragma once

#include <QString>

// A stored text that the user may edit in a box: stored back exactly as it was loaded unless the user
// changed it. Text boxes give a text back their own way (a text area turns CR LF into its own line
// separators), so a text the user did not touch must not be taken from the box.
//
//     mNotes.Load(record.Notes, txtNotes->document()->toRawText());   // right after filling the box
//     record.Notes = mNotes.Stored(txtNotes->document()->toRawText()); // on Save
//
// For a one-line box, pass its text() both times.
class KeptText {
public:
    // Remembers the stored text and what the box shows right after it was given that text.
    void Load(const QString& stored, const QString& shown);

    // The text to store for what the box shows now. Unchanged: the text as loaded. Changed: the box's
    // text, its paragraph and line separators written with the line break the loaded text used (CR LF,
    // CR or LF; LF when it had none); every other character, non-breaking spaces included, as shown.
    QString Stored(const QString& shownNow) const;

    const QString& Loaded() const { return mStored; }

private:
    QString mStored;
    QString mShown;
};
