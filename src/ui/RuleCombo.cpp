/*
 * Combo entries carry the exact bytes the rules spell them with in kBytesRole, beside their
 * display text, and a trailing entry that the rules don't offer is flagged through kKeptRole.
 * ShowEntries and ShowChoice compare those stored bytes and the kept flag with what is wanted, and
 * refill only on a difference, so an unchanged list keeps its items. DropKeptEntry removes a kept
 * entry once it is no longer wanted.
 */
#include "ui/RuleCombo.h"

#include <QComboBox>

#include "ui/RecordText.h"

namespace {

constexpr int kBytesRole = Qt::UserRole;
constexpr int kKeptRole = Qt::UserRole + 1;

// Reads back the stored bytes rather than the display text, so the comparisons below see the exact
// spelling.
std::vector<std::string> ComboEntries(const QComboBox* list) {
    std::vector<std::string> entries;
    for (int i = 0; i < list->count(); ++i) {
        entries.push_back(EntryBytes(list, i));
    }
    return entries;
}

// Only the last entry can be kept, so checking it alone tells whether the list holds one; an empty
// list gives false.
bool HasKeptEntry(const QComboBox* list) {
    return list->count() > 0 && list->itemData(list->count() - 1, kKeptRole).toBool();
}

}  // namespace

std::string EntryBytes(const QComboBox* list, int index) {
    return list->itemData(index, kBytesRole).toByteArray().toStdString();
}

void FillCombo(QComboBox* list, const std::vector<std::string>& entries) {
    list->clear();
    for (const std::string& entry : entries) {
        list->addItem(FromRecordText(entry), QByteArray::fromStdString(entry));
    }
    list->setCurrentIndex(-1);
}

void ShowEntries(QComboBox* list, const std::vector<std::string>& entries) {
    // A kept entry left over from ShowChoice forces a refill, and the refill drops it.
    if (ComboEntries(list) != entries || HasKeptEntry(list)) {
        FillCombo(list, entries);
    }
}

void ShowChoice(QComboBox* list, const std::vector<std::string>& entries, int selection,
                std::string_view value, const QString& keptTip) {
    // E.g. selection -1 with the value "X" makes "X" a kept entry; selection -1 with an empty
    // value chooses nothing and keeps nothing.
    const bool kept = selection < 0 && !value.empty();
    std::vector<std::string> wanted = entries;
    if (kept) {
        wanted.emplace_back(value);
    }
    if (ComboEntries(list) != wanted || HasKeptEntry(list) != kept) {
        FillCombo(list, wanted);
        if (kept) {
            const int last = list->count() - 1;
            list->setItemData(last, true, kKeptRole);
            list->setItemData(last, keptTip, Qt::ToolTipRole);
        }
    }
    // E.g. three entries plus a kept value give four items, and the kept one at index 3 is chosen.
    list->setCurrentIndex(selection >= 0 ? selection : kept ? list->count() - 1 : -1);
}

void DropKeptEntry(QComboBox* list) {
    if (HasKeptEntry(list)) {
        list->removeItem(list->count() - 1);
    }
}
