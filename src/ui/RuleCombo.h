#pragma once

#include <QString>
#include <string>
#include <string_view>
#include <vector>

class QComboBox;

// A combo box of the rules' entries. Each entry keeps the bytes the rules spell
// it with, so choices compare and store exactly as the files have them,
// whatever the display shows. A value the rules don't offer (a design's own
// choice) can be shown as it stands: a "kept" entry, last.

std::string EntryBytes(const QComboBox* list, int index);
// The entries, none chosen.
void FillCombo(QComboBox* list, const std::vector<std::string>& entries);
// The entries without a kept one; filled anew only when they changed.
void ShowEntries(QComboBox* list, const std::vector<std::string>& entries);
// The entries with `selection` chosen; a `value` none of them is (selection
// below 0) is kept, last, with `keptTip`.
void ShowChoice(QComboBox* list, const std::vector<std::string>& entries, int selection,
                std::string_view value, const QString& keptTip);
void DropKeptEntry(QComboBox* list);
