/*
 * Walks the markup once, checking ordinary text character by character and matching each '<'
 * against the tag pattern anchored at that position. A stack of open element names is pushed on
 * each opening tag and popped only by a closing tag of the same name, which is what enforces
 * closing in order. Characters inside a matched tag are skipped by jumping the index to the tag's
 * end. The result names the fault and its offset, and is empty only when the whole text passes and
 * the stack is empty.
 */
#pragma once

// Whether a reader's output keeps to the article markup of
// lexicon/own/OwnArticle.h: only the listed elements with their one class
// (and a link's data-word), every element closed in order, only the four
// entities, no raw '<', '>' or '"' in text. '' when it does; else the first fault.
#include <QRegularExpression>
#include <QString>

#include <vector>

inline QString ArticleMarkupFault(const QString& markup)
{
    // Group 1 is the closing slash and group 2 the element name, which is absent for br; group 3
    // is the class and group 4 the data-word value. Attributes are accepted only in that order,
    // each after one space and in double quotes.
    static const QRegularExpression tag(QStringLiteral(
        R"re(<(?:(/)?(b|i|u|sub|sup|div|span|a)|br)(?: class="(m[1-9]|trn|ex|com|c|p|t|ref)")?(?: data-word="([^"<>]*)")?>)re"));
    std::vector<QString> open;
    for (qsizetype i = 0; i < markup.size(); ++i) {
        const QChar c = markup[i];
        // A raw '<' in text is caught below, because every '<' must start a known tag.
        if (c == u'>' || c == u'"')
            return QStringLiteral("raw %1 at %2").arg(c).arg(i);
        if (c == u'&') {
            // An '&' must begin one of the four entities; the entity's remaining characters then
            // pass as ordinary text.
            const QStringView rest = QStringView(markup).mid(i);
            if (!rest.startsWith(u"&amp;") && !rest.startsWith(u"&lt;") && !rest.startsWith(u"&gt;") &&
                !rest.startsWith(u"&quot;"))
                return QStringLiteral("bare & at %1").arg(i);
            continue;
        }
        if (c != u'<')
            continue;
        const auto m = tag.match(markup, i, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
        if (!m.hasMatch())
            return QStringLiteral("unknown element at %1: %2").arg(i).arg(markup.mid(i, 40));
        const QString name = m.captured(2);
        const QString cls = m.captured(3);
        const bool closing = !m.captured(1).isEmpty();
        // The second test also catches an empty data-word="", whose captured length is 0.
        const bool hasWord = m.capturedLength(4) > 0 || m.captured(0).contains(QStringLiteral("data-word"));
        // One less than the tag's end, because the loop's increment moves past it.
        i = m.capturedEnd(0) - 1;
        if (name.isEmpty())
            continue;  // <br>
        if (closing) {
            if (!cls.isEmpty() || hasWord)
                return QStringLiteral("attributes on a closing tag at %1").arg(i);
            if (open.empty() || open.back() != name)
                return QStringLiteral("</%1> closes nothing open at %2").arg(name).arg(i);
            open.pop_back();
            continue;
        }
        // A div needs an m class, a span any class other than an m class or ref, and an a needs
        // class ref and a data-word. b, i, u, sub and sup take no attributes.
        const bool classOk = name == u"div"    ? cls.startsWith(u'm')
                             : name == u"span" ? !cls.isEmpty() && !cls.startsWith(u'm') && cls != u"ref"
                             : name == u"a"    ? cls == u"ref" && hasWord
                                               : cls.isEmpty() && !hasWord;
        if (!classOk || (hasWord && name != u"a"))
            return QStringLiteral("wrong attributes at %1: %2").arg(i).arg(m.captured(0));
        open.push_back(name);
    }
    // Only the innermost element left open is named.
    if (!open.empty())
        return QStringLiteral("<%1> never closed").arg(open.back());
    return {};
}
