#include "site/InfoPages.h"

namespace wm::site {

namespace {

const char* const kTips[] = {
    "Press left Ctrl+C twice over any word to look it up, translate it or hear it.",
    "Learn words in phrases: \"make peace\", not just \"peace\".",
    "Say a new word aloud three times: the text-to-speech window shows you how.",
    "Ten new words a day make more than three thousand in a year.",
    "Review yesterday's words before you learn today's.",
    "Turkish has two i letters: i/İ with a dot and ı/I without. They are different letters.",
    "Read a short English text every day and look up only the words you need.",
    "Flash cards work best in short sessions: five minutes, several times a day.",
    "Write your own example sentence for each new word.",
    "Listen first, then read: your ear learns the sound before your eye learns the spelling.",
};

}  // namespace

QString VersionNumber()
{
    return QString::number(WORDMERE_SITE_VERSION_MAJOR) + QString::number(WORDMERE_SITE_VERSION_MINOR);
}

PageReply VersionPage()
{
    return HtmlPage(QStringLiteral("Wordmere version"),
                    QStringLiteral("<p id=\"version\">wordmereversion=") + VersionNumber() +
                        QStringLiteral("</p><p class=\"muted\">This is the version built into this copy of the "
                                       "program, so the program is always up to date with its own site.</p>"));
}

PageReply BannerPage(const QDate& day)
{
    const auto count = static_cast<qint64>(std::size(kTips));
    const QString tip = QString::fromUtf8(kTips[((day.toJulianDay() % count) + count) % count]);
    PageReply reply =
        HtmlPage(QStringLiteral("Tip"), QStringLiteral("<p id=\"tip\">") + Escape(tip) + QStringLiteral("</p>"));
    // The banner is a 468 × 60 strip: no title bar there.
    reply.body.replace("<header>Tip</header>", "");
    return reply;
}

PageReply HomeIndexPage()
{
    const QString body = QStringLiteral(
        "<p>Wordmere's built-in site works without a network. It answers from the dictionaries installed on this "
        "computer.</p><ul>"
        "<li><a href=\"en/dictionary/searchbox.aspx\">Dictionary search</a></li>"
        "<li><a href=\"en/dictionary/popupdic.aspx?dic=en-en&amp;lng=1&amp;word=peace\">English–English: peace</a></li>"
        "<li><a href=\"en/dictionary/translator.aspx?lng=1\">Translator</a></li>"
        "<li><a href=\"en/dictionary/wordofthedayscript.aspx?size=500\">Words of the Day</a></li>"
        "<li><a href=\"en/dictionary/mywords.aspx\">My words</a></li>"
        "<li><a href=\"en/games/flashcards/flashcards.aspx\">FlashCards</a></li>"
        "<li><a href=\"en/games/games.aspx\">Word Game</a></li>"
        "<li><a href=\"en/products/wordmere/wordmere.aspx\">How to use Wordmere</a></li>"
        "</ul>");
    return HtmlPage(QStringLiteral("Wordmere"), body);
}

PageReply HelpPage()
{
    const QString body = QStringLiteral(R"(
<h2>Look up a word from any program</h2>
<ol>
<li>Select a word or a phrase in any program.</li>
<li>Hold the left Ctrl key and press C twice.</li>
<li>A small menu appears near the middle of the screen with three entries: look up the definition, translate, speak. Click one within a few seconds.</li>
</ol>
<p>The dictionary window opens with the result. Select part of a result and press "Speak / Telaffuz" to hear it.</p>
<h2>The pop-up dictionary</h2>
<p>Type a word in the search box and press Enter. Choose the dictionary with the four buttons: English–English, English–Turkish, Turkish–English, Turkish–Turkish. Pick a source and a target language in the two lists for any other pair: Wordmere then looks in the other installed dictionaries, going through English where no direct dictionary exists.</p>
<h2>Translator</h2>
<p>Paste or type a text, choose the two languages and press Translate. The result is a word-by-word gloss made from the dictionaries: a help for reading, not a finished translation.</p>
<h2>Text to speech</h2>
<p>Type or paste a text and press the speak button. The spoken word is highlighted and the progress bar follows. Choose the voice, speed and volume in the settings panel; you can also save the speech as a wave file.</p>
<h2>Vocabulary</h2>
<p>Words of the Day shows five new words every day. FlashCards shows twenty words at a time: click a card to see its meaning. The Word Game asks for the meaning of ten words and keeps your best scores.</p>
<h2>The menu and the tray icon</h2>
<p>Click "Menu" in the dictionary window, or right-click the tray icon, for every window of the program, the settings and the update check. Closing a window only hides it; choose Exit in the menu to end the program.</p>
<h2>Dictionaries</h2>
<p>Wordmere reads dictd dictionaries: those installed in /usr/share/dictd and any placed in the "dicts" folder beside the program (an ".index" file with its ".dict.dz" or ".dict" file). English–English answers come from WordNet; the other pairs from the FreeDict dictionaries.</p>
)");
    return HtmlPage(QStringLiteral("How to use Wordmere"), body);
}

PageReply OfflinePage(const QString& title, const QString& explanation)
{
    return HtmlPage(title, QStringLiteral("<p id=\"offline\">") + Escape(explanation) +
                               QStringLiteral("</p><p class=\"muted\">Wordmere's built-in site works without a "
                                              "network, so this page has no online content.</p>"));
}

PageReply NotFoundPage(const QString& path)
{
    return MessagePage(QStringLiteral("Page not found"),
                       QStringLiteral("There is no page at \"") + path + QStringLiteral("\" on this site."), 404);
}

}  // namespace wm::site
