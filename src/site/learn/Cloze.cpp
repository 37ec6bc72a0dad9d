#include "site/learn/Cloze.h"

#include <QStringList>

#include <algorithm>

namespace wm::site {

namespace {

bool Letter(QChar c)
{
    return c.isLetterOrNumber() || c == u'\'' || c == u'’' || c.category() == QChar::Mark_NonSpacing;
}

// Case folded, with the Turkish dotted and dotless i read alike.
QString Fold(const QString& text)
{
    QString out = text;
    out.replace(QChar(0x0130), u'i');  // İ
    out = out.toCaseFolded();
    out.replace(QChar(0x0131), u'i');  // ı
    return out;
}

bool Matches(const QString& token, const QStringList& forms)
{
    const QString t = Fold(token);
    for (const QString& form : forms) {
        if (form.isEmpty())
            continue;
        if (t == form)
            return true;
        // The short English verbs and nouns: go, goes, gone, going.
        if (form.size() == 2)
            for (const char* ending : {"s", "es", "ne", "ing", "ed"})
                if (t == form + QLatin1String(ending))
                    return true;
        // An ending added to the word (books, kitaplar, gidiyor): only for
        // forms long enough not to be the start of unrelated words.
        if (form.size() >= 3 && t.startsWith(form))
            return true;
        if (form.size() >= 4 && t.size() >= form.size() && t.startsWith(form.left(form.size() - 1)))
            return true;
    }
    return false;
}

template <typename Each>
void ForEachToken(const QString& sentence, Each each)
{
    qsizetype i = 0;
    while (i < sentence.size()) {
        if (!Letter(sentence[i])) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < sentence.size() && Letter(sentence[end]))
            ++end;
        each(i, end - i);
        i = end;
    }
}

QStringList Forms(const QString& word, const QString& base)
{
    QStringList forms;
    for (const QString& f : {word, base}) {
        const QString folded = Fold(f.trimmed());
        // A phrase ("give up") is matched by its first word.
        const QString first = folded.section(u' ', 0, 0);
        if (!first.isEmpty() && !forms.contains(first))
            forms << first;
    }
    return forms;
}

}  // namespace

QString ClozeSentence(const QString& sentence, const QString& word, const QString& base)
{
    const QStringList forms = Forms(word, base);
    QString out;
    qsizetype copied = 0;
    ForEachToken(sentence, [&](qsizetype at, qsizetype length) {
        if (!Matches(sentence.mid(at, length), forms))
            return;
        out += sentence.mid(copied, at - copied);
        out += QString(std::max<qsizetype>(length, 4), u'_');
        copied = at + length;
    });
    out += sentence.mid(copied);
    return out;
}

bool ClozeFinds(const QString& sentence, const QString& word, const QString& base)
{
    const QStringList forms = Forms(word, base);
    bool found = false;
    ForEachToken(sentence,
                 [&](qsizetype at, qsizetype length) { found = found || Matches(sentence.mid(at, length), forms); });
    return found;
}

}  // namespace wm::site
