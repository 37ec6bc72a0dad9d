/*
 * Fills a source and a target language list from LanguageTable, writes each list's chosen row to
 * the settings and restores the saved rows on load. The codes sit in lists parallel to the rows,
 * and SourceCode and TargetCode answer by the last row the change signal reported.
 */
#include "dictionary/LanguageSelection.h"

#include "core/SettingsKeys.h"
#include "dictionary/LanguageTable.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace wm {

LanguageSelection::LanguageSelection(QComboBox* source, QComboBox* target, QObject* parent)
    : QObject(parent), source_(source), target_(target)
{}

void LanguageSelection::Load()
{
    {
        // With signals blocked, clearing and refilling the lists neither write rows to the
        // settings nor move the code indexes.
        const QSignalBlocker blockSource(source_);
        const QSignalBlocker blockTarget(target_);
        source_->clear();
        target_->clear();
        sourceCodes_.clear();
        targetCodes_.clear();
        for (int row = 0; row < LanguageTable::Count(); ++row) {
            source_->addItem(LanguageTable::Name(row));
            sourceCodes_ << LanguageTable::Code(row);
        }
        // The target list copies the source row by row, so both share one row numbering.
        for (int row = 0; row < source_->count(); ++row) {
            target_->addItem(source_->itemText(row));
            targetCodes_ << sourceCodes_[row];
        }
        source_->setCurrentIndex(-1);
        target_->setCurrentIndex(-1);
        // Reset by hand, because the blocked setCurrentIndex(-1) sent no signal.
        sourceCodeIndex_ = targetCodeIndex_ = -1;
    }
    // Connected only once, so a second Load adds no second handler per list.
    if (!connected_) {
        connected_ = true;
        connect(source_, &QComboBox::currentIndexChanged, this, [this](int index) {
            sourceCodeIndex_ = index;
            // Every change, restores and swaps included, is written to the file at once.
            SettingsKeys::kFromLanguage.Set(index);
        });
        connect(target_, &QComboBox::currentIndexChanged, this, [this](int index) {
            targetCodeIndex_ = index;
            SettingsKeys::kToLanguage.Set(index);
        });
    }
    // Restoring after connecting lets the restored row also set the code index; a missing key
    // reads 0 and picks the first row, and a row out of range leaves the list unchosen.
    restore(source_, SettingsKeys::kFromLanguage.Get());
    restore(target_, SettingsKeys::kToLanguage.Get());
}

void LanguageSelection::restore(QComboBox* list, long long index)
{
    if (index < 0 || index >= list->count())
        return;
    if (list->currentIndex() == int(index)) {
        // No change signal for the same index: still counts as a change.
        emit list->currentIndexChanged(int(index));
        return;
    }
    list->setCurrentIndex(int(index));
}

void LanguageSelection::SwapLanguages()
{
    const int oldSource = source_->currentIndex();
    const int oldTarget = target_->currentIndex();
    // Each setCurrentIndex sends its own change signal, so the settings and the code indexes
    // follow; swapping two equal rows sends none.
    source_->setCurrentIndex(oldTarget);
    target_->setCurrentIndex(oldSource);
}

QString LanguageSelection::SourceCode() const
{
    // value() gives empty text for -1 or any row out of range, so before a choice the code is
    // empty.
    return sourceCodes_.value(sourceCodeIndex_);
}
QString LanguageSelection::TargetCode() const
{
    return targetCodes_.value(targetCodeIndex_);
}
int LanguageSelection::SourceIndex() const
{
    return source_->currentIndex();
}
int LanguageSelection::TargetIndex() const
{
    return target_->currentIndex();
}

}  // namespace wm
