/*
 * Adds a picked word to My words by asking the site router, if one is installed, to serve the
 * built-in site's add-word page later, with a percent-encoded query of the router's action key,
 * the user's language pair, the word and its sentence. The reply's JSON "ok" and "message" are
 * passed on to `told`.
 */
#include "app/AddPickedWord.h"

#include "core/SettingsKeys.h"
#include "dictionary/LanguageTable.h"
#include "site/SiteRouter.h"
#include "ui/SiteScheme.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace wm {

namespace {

// The key is taken as written and only the value is percent-encoded, so ("word", "a b") gives
// "word=a%20b".
QString queryItem(const char* key, const QString& value)
{
    return QString::fromLatin1(key) + u'=' + QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// The user's language pair, as the site names its dictionaries ("en-tr").
QString userPair()
{
    return LanguageTable::Code(int(SettingsKeys::kFromLanguage.Get())) + u'-' +
           LanguageTable::Code(int(SettingsKeys::kToLanguage.Get()));
}

}  // namespace

void AddPickedWord(const QString& word, const QString& sentence, PickedWordTold told)
{
    // Only a SiteRouter can serve the page; with no responder installed, or one of another kind,
    // the caller is told "not added" at once.
    const auto router = std::dynamic_pointer_cast<site::SiteRouter>(InstalledSiteResponder());
    if (!router) {
        told(false, QStringLiteral("My words is not available just now."));
        return;
    }
    const QString query = QStringList{queryItem("key", router->actionKey()), queryItem("dic", userPair()),
                                      queryItem("word", word), queryItem("sentence", sentence)}
                              .join(u'&');
    router->serveLater(site::SiteRouter::Site::Home, QStringLiteral("/en/news/addword.aspx"), query,
                       site::SiteRouter::LookUp::Recorded, [told = std::move(told)](const site::PageReply& reply) {
                           // A body that is not a JSON object reads as an empty object, so "ok" is
                           // false and the fallback message is used.
                           const QJsonObject answer = QJsonDocument::fromJson(reply.body).object();
                           QString message = answer.value(QStringLiteral("message")).toString();
                           if (message.isEmpty())
                               message = QStringLiteral("The word was not added to My words.");
                           told(answer.value(QStringLiteral("ok")).toBool(), message);
                       });
}

}  // namespace wm
