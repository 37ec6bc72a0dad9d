#include "site/PageFiles.h"

#include "site/Html.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QtDebug>

#include <map>

namespace wm::site {

namespace {

QString Read(const QString& name)
{
    QFile file(QStringLiteral(":/wordmere/site/pages/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("The site has no page file %s", qPrintable(name));
        return {};
    }
    QString text = QString::fromUtf8(file.readAll());
    if (name.endsWith(QLatin1String(".css"))) {
        // The pages carry the rules only. No rule or value of ours holds "/*".
        static const QRegularExpression comment(QStringLiteral("/\\*.*?\\*/\\s*"),
                                                QRegularExpression::DotMatchesEverythingOption);
        text.remove(comment);
    }
    return text;
}

}  // namespace

const QString& PageFile(const QString& name)
{
    // The site answers on worker threads too.
    static QMutex mutex;
    // A map's values stay where they are while others are added, and none
    // is ever removed: the references handed out stay good.
    static std::map<QString, QString> files;
    const QMutexLocker lock(&mutex);
    auto it = files.find(name);
    if (it == files.end())
        it = files.emplace(name, Read(name)).first;
    return it->second;
}

PageTemplate::PageTemplate(const QString& fileName) : fileName_(fileName) {}

PageTemplate& PageTemplate::text(const QString& name, const QString& text)
{
    values_.insert(name, Escape(text));
    return *this;
}

PageTemplate& PageTemplate::markup(const QString& name, const QString& html)
{
    values_.insert(name, html);
    return *this;
}

QString PageTemplate::toString() const
{
    static const QRegularExpression place(QStringLiteral("\\{\\{(\\w+)\\}\\}"));
    const QString& source = PageFile(fileName_);
    QString out;
    out.reserve(source.size());
    qsizetype from = 0;
    for (auto it = place.globalMatch(source); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(source).mid(from, m.capturedStart() - from);
        const auto value = values_.constFind(m.captured(1));
        if (value == values_.constEnd())
            qWarning("The page file %s has no value for {{%s}}", qPrintable(fileName_), qPrintable(m.captured(1)));
        else
            out += *value;
        from = m.capturedEnd();
    }
    out += QStringView(source).mid(from);
    return out;
}

}  // namespace wm::site
