#include "site/news/FeedList.h"

#include "core/AtomicWrite.h"

#include <QFile>
#include <QUrl>

namespace wm::site {

QString FeedList::PathIn(const QString& folder)
{
    QString path = folder;
    if (!path.endsWith(u'/'))
        path += u'/';
    return path + QStringLiteral("feeds.txt");
}

QStringList FeedList::Defaults()
{
    return {
        // BBC Learning English: "6 Minute English" and "The English We Speak",
        // short programmes spoken clearly for learners, with their audio.
        QStringLiteral("https://podcasts.files.bbci.co.uk/p02pc9tn.rss"),
        QStringLiteral("https://podcasts.files.bbci.co.uk/p02pc9zn.rss"),
        // BBC News Türkçe.
        QStringLiteral("https://feeds.bbci.co.uk/turkce/rss.xml"),
    };
}

QString FeedList::CheckAddress(const QString& text)
{
    const QUrl url = QUrl::fromUserInput(text.trimmed());
    const QString scheme = url.scheme().toLower();
    if (text.trimmed().isEmpty() || !url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || !url.userInfo().isEmpty())
        return {};
    const QString normal = url.adjusted(QUrl::RemoveFragment).toString(QUrl::FullyEncoded);
    return normal.size() > 2000 ? QString() : normal;
}

QStringList FeedList::Parse(const QString& text)
{
    QStringList addresses;
    for (const QString& rawLine : text.split(u'\n')) {
        QString line = rawLine;
        const qsizetype hash = line.indexOf(u'#');
        // "#" starts a comment at the start of a line or after a space; a
        // fragment inside an address stays with it.
        if (hash == 0 || (hash > 0 && line[hash - 1].isSpace()))
            line = line.left(hash);
        const QString address = CheckAddress(line);
        if (!address.isEmpty() && !addresses.contains(address) && addresses.size() < kMaxFeeds)
            addresses << address;
    }
    return addresses;
}

QStringList FeedList::load() const
{
    QFile file(path_);
    if (!file.exists())
        return Defaults();
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return Parse(QString::fromUtf8(file.read(qint64{1024} * 1024)));
}

bool FeedList::save(const QStringList& addresses, QString* error) const
{
    QByteArray text = "# Wordmere news reader: one feed address (RSS or Atom) a line; \"#\" starts a comment.\n";
    for (const QString& address : addresses)
        text += address.toUtf8() + '\n';
    return WriteFileAtomically(path_, text, error);
}

}  // namespace wm::site
