#pragma once

#include <QObject>
#include <QStringList>

class QComboBox;

namespace wm {

// The source and target language lists of the pop-up dictionary, with their
// parallel code lists. Every change of a list's selection, whatever its
// cause, moves its code list along and is saved at once ("fromlng", "tolng").
class LanguageSelection : public QObject {
    Q_OBJECT
public:
    LanguageSelection(QComboBox* source, QComboBox* target, QObject* parent = nullptr);

    // Fills both lists from the language table and restores the saved
    // selections; a saved index outside the table leaves that list without one.
    void Load();
    void SwapLanguages();

    QString SourceCode() const;  // "" without a selection
    QString TargetCode() const;
    int SourceIndex() const;
    int TargetIndex() const;

    // The hidden code lists (`Combo1Value`, `Combo2value`) and their positions.
    const QStringList& SourceCodes() const { return sourceCodes_; }
    const QStringList& TargetCodes() const { return targetCodes_; }

private:
    // Selects the row `index` (a stored one: it may be any number).
    void restore(QComboBox* list, long long index);

    QComboBox* source_;
    QComboBox* target_;
    QStringList sourceCodes_;
    QStringList targetCodes_;
    int sourceCodeIndex_ = -1;
    int targetCodeIndex_ = -1;
    bool connected_ = false;
};

}  // namespace wm
