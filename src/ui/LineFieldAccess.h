#pragma once
// What accessibility reads of the one-line fields: a LineTextField is a
// single-line editable text, as a QLineEdit is, and a LineTextPopup an
// editable combo box whose line is its editable-text child and whose name and
// value are what the line holds, as an editable QComboBox's are.

// Lets Qt's accessibility ask us for these fields' interfaces; once is enough.
void InstallLineFieldAccess();
