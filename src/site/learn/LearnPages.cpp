/*
 * Builds the learning pages: the My words list (as HTML, or as a tab-separated download with its
 * delete, clear and pause actions), the FlashCards page with its review answers and retention
 * setting, spoken audio, and a random draw of the user's own words for other pages. Each action
 * that changes something first compares the request's "key" with context.actionKey. Each use of
 * the word list checks open() and the optional result of list(), and reports failure through
 * MyWordsProblemHtml or a JSON message. Cards reach the page's script as JSON arrays whose field
 * order CardsArray fixes.
 */
#include "site/learn/LearnPages.h"

#include "site/Languages.h"
#include "site/PageFiles.h"
#include "site/WordPool.h"
#include "site/learn/AnkiConnect.h"
#include "site/learn/AnkiReply.h"
#include "site/learn/Cloze.h"
#include "site/learn/MyWordsProblem.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator64>
#include <QRandomGenerator>

#include <algorithm>

namespace wm::site {

namespace {

// Caps both the due cards and the dictionary draw for one session; the dictionary intro's "Twenty"
// matches this value.
constexpr int kCardsPerSession = 20;
// SayReply refuses longer texts with a 400.
constexpr int kMaxSpokenText = 100;

// Only words of these pairs get a link to the pop-up dictionary; words of any other pair are shown
// as plain text.
bool HomePair(const QString& pair)
{
    static const QStringList pairs{"en-en", "en-tr", "tr-en", "tr-tr"};
    return pairs.contains(pair);
}

QString ResultLink(const MyWord& w)
{
    if (!HomePair(w.pair))
        return Escape(w.word);
    // The pair goes into the link as it is, since only the four listed values reach this line. The
    // word is query-encoded first, then escaped for the attribute.
    return QStringLiteral("<a href=\"popupdic.aspx?dic=") + w.pair + QStringLiteral("&amp;lng=1&amp;word=") +
           Escape(QueryValue(w.word)) + QStringLiteral("\">") + Escape(w.word) + QStringLiteral("</a>");
}

PageReply ExpiredKey(const QString& title)
{
    // Returned when a changing request carries a key other than the current one.
    return MessagePage(title,
                       QStringLiteral("This link is out of date (the program was started again since the page was "
                                      "made). Open the page again and repeat."),
                       403);
}

QString Local(const QDateTime& time)
{
    // Local time, to the minute, as "yyyy-MM-dd HH:mm".
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// Source language of a pair, for the speech voice: "en" of "en-tr".
QString SourceLanguage(const QString& pair)
{
    return pair.section(u'-', 0, 0);
}

// The page's part for Anki: the deck, the AnkiConnect address, the
// actions for the chosen words and where their messages show.
QString AnkiBox(const LearnContext& context)
{
    // Shows the same deck that ChosenDeck falls back to when a request names none.
    const QString deck = context.myWords->setting(kAnkiDeckSetting, DefaultAnkiDeck());
    // An address fixed for the run makes the input read-only, in line with AnkiReply ignoring
    // "connect" in that case.
    const bool fixed = !context.ankiRunAddress.isEmpty();
    const QString address =
        fixed ? context.ankiRunAddress : context.myWords->setting(kAnkiAddressSetting, AnkiConnect::DefaultAddress());
    return QStringLiteral("<section id=\"anki\" aria-labelledby=\"ankititle\"><h2 id=\"ankititle\">Anki</h2>"
                          "<p><label for=\"ankideck\">Deck</label> <input id=\"ankideck\" maxlength=\"100\" value=\"") +
           Escape(deck) +
           QStringLiteral("\"> <button type=\"button\" id=\"ankisend\">Send the chosen words to Anki</button>"
                          "<button type=\"button\" id=\"ankiexport\">Save for Anki's import</button></p>"
                          "<p id=\"ankimessage\" class=\"tip\" role=\"status\" aria-live=\"polite\" hidden></p>"
                          "<details id=\"ankisetup\"><summary>How Wordmere reaches Anki</summary>"
                          "<p class=\"muted\">Words go to Anki through its AnkiConnect add-on while Anki is running. "
                          "Saving for Anki's import writes a file to open in Anki (File, Import) instead, with each "
                          "word's sound in a folder beside it.</p><p><label for=\"ankiaddress\">AnkiConnect "
                          "address</label> <input id=\"ankiaddress\" maxlength=\"100\" value=\"") +
           Escape(address) + (fixed ? QStringLiteral("\" readonly") : QStringLiteral("\"")) +
           QStringLiteral("> <span class=\"muted\">") +
           (fixed ? QStringLiteral("given for this run (--anki-connect)")
                  : QStringLiteral("an http address on this computer")) +
           QStringLiteral("</span></p></details></section>");
}

}  // namespace

// Turns tabs and line breaks into spaces, then simplifies, so each value stays in one column of
// one row: "a\tb\n c" gives "a b c".
QString TsvField(const QString& text)
{
    QString out = text;
    out.replace(u'\t', u' ').replace(u'\r', u' ').replace(u'\n', u' ');
    return out.simplified();
}

PageReply MyWordsPage(const LearnContext& context, const Query& query)
{
    const QString title = QStringLiteral("My words");
    MyWords* my = context.myWords;
    if (!my)
        return HtmlPage(title, QStringLiteral("<p id=\"notkept\">Your words are not kept by this site. The program "
                                              "keeps them beside its settings; wordmere-site keeps them when started "
                                              "with --data FOLDER.</p>"));
    if (!my->open())
        return HtmlPage(title, MyWordsProblemHtml(*my), {}, 503);

    // The export is read-only, so it needs no key and is served before any action is looked at.
    // Rows follow the list's order, with no header row.
    if (query.text(QStringLiteral("format")).compare(QLatin1String("tsv"), Qt::CaseInsensitive) == 0) {
        const auto words = my->list();
        if (!words)
            return HtmlPage(title, MyWordsProblemHtml(*my), {}, 503);
        QString tsv;
        for (const MyWord& w : *words)
            tsv += TsvField(w.word) + u'\t' + TsvField(w.meaning) + u'\t' + TsvField(w.pair) + u'\n';
        PageReply reply;
        reply.mimeType = "text/tab-separated-values; charset=utf-8";
        reply.body = tsv.toUtf8();
        return reply;
    }

    // Any of the three parameters triggers the key check, even when its value leads to no change.
    const bool changes = query.value(QStringLiteral("delete")) || query.value(QStringLiteral("clear")) ||
                         query.value(QStringLiteral("pause"));
    QString note;
    if (changes) {
        if (query.text(QStringLiteral("key")) != context.actionKey)
            return ExpiredKey(title);
        bool ok = true;
        // Only one action runs, in this order: delete, then clear (only with the value "1"), then
        // pause. A "clear" with another value changes nothing and adds no note.
        if (const auto id = query.value(QStringLiteral("delete"))) {
            ok = my->remove(id->toLongLong());
            note = QStringLiteral("The word was removed.");
        } else if (query.text(QStringLiteral("clear")) == QLatin1String("1")) {
            ok = my->clear();
            note = QStringLiteral("Every word was removed.");
        } else if (const auto pause = query.value(QStringLiteral("pause"))) {
            // A pause value other than "1" resumes recording.
            const bool on = *pause == QLatin1String("1");
            ok = my->setPaused(on);
            note = on ? QStringLiteral("Recording is paused.") : QStringLiteral("Recording goes on.");
        }
        // A failed change shows the problem page instead of the list.
        if (!ok)
            return HtmlPage(title, MyWordsProblemHtml(*my), {}, 503);
    }

    // The list is read after the change, so the page shows its result.
    const auto words = my->list();
    if (!words)
        return HtmlPage(title, MyWordsProblemHtml(*my), {}, 503);
    const bool paused = my->paused();
    // The key is added, already escaped as "&amp;", to every changing link below.
    const QString key = QStringLiteral("&amp;key=") + Escape(context.actionKey);
    QString body;
    if (!note.isEmpty())
        body += QStringLiteral("<p id=\"note\" class=\"tip\">") + Escape(note) + QStringLiteral("</p>");
    body += QStringLiteral("<p id=\"recording\">") +
            (paused ? QStringLiteral("Recording is paused: look-ups are not added to this list.")
                    : QStringLiteral("Every word you look up is added to this list.")) +
            QStringLiteral("</p><p>") +
            (paused ? QStringLiteral("<a id=\"pause\" href=\"mywords.aspx?pause=0") + key +
                          QStringLiteral("\">Resume recording</a>")
                    : QStringLiteral("<a id=\"pause\" href=\"mywords.aspx?pause=1") + key +
                          QStringLiteral("\">Pause recording</a>")) +
            QStringLiteral(" · <a id=\"export\" href=\"mywords.aspx?format=tsv\" download=\"mywords.tsv\">Export for "
                           "flash-card programs (tab-separated)</a> · <a id=\"flashcards\" "
                           "href=\"../games/flashcards/flashcards.aspx\">FlashCards</a>");
    // The "Clear all" link appears only when there is something to clear.
    if (!words->empty())
        body += QStringLiteral(" · <a id=\"clear\" href=\"mywords.aspx?clear=1") + key + QStringLiteral("\">Clear all</a>");
    body += QStringLiteral("</p>");
    if (words->empty()) {
        body += QStringLiteral("<p id=\"empty\">No words yet. Look a word up and it appears here.</p>");
    } else {
        body += QStringLiteral("<p class=\"muted\" id=\"count\">") + QString::number(words->size()) +
                (words->size() == 1 ? QStringLiteral(" word") : QStringLiteral(" words")) +
                QStringLiteral(", the latest first.</p><table id=\"mywords\"><thead><tr><th><input type=\"checkbox\" "
                               "id=\"pickall\" aria-label=\"Choose every word\"></th><th>Word</th><th>Base "
                               "form</th><th>Meaning</th><th>Languages</th><th>Looked up</th><th>Last time</th>"
                               "<th></th></tr></thead><tbody>");
        // Each row's id and checkbox value carry the word's id. The base column stays blank when
        // the base equals the word, ignoring case.
        for (const MyWord& w : *words) {
            body +=
                QStringLiteral("<tr id=\"w") + QString::number(w.id) +
                QStringLiteral("\"><td><input type=\"checkbox\" class=\"pick\" value=\"") + QString::number(w.id) +
                QStringLiteral("\" aria-label=\"Choose ") + Escape(w.word) + QStringLiteral("\"></td><td class=\"word\">") +
                ResultLink(w) + QStringLiteral("</td><td class=\"base\">") +
                Escape(w.base.compare(w.word, Qt::CaseInsensitive) == 0 ? QString() : w.base) +
                QStringLiteral("</td><td class=\"meaning\">") + Escape(w.meaning) +
                QStringLiteral("</td><td class=\"pair\">") + Escape(w.pair) + QStringLiteral("</td><td class=\"count\">") +
                QString::number(w.count) + QStringLiteral("</td><td class=\"when\">") + Escape(Local(w.lastSeen)) +
                QStringLiteral("</td><td><a class=\"delete\" href=\"mywords.aspx?delete=") + QString::number(w.id) + key +
                QStringLiteral("\">Delete</a> <button type=\"button\" class=\"anki\" data-word=\"") + Escape(w.word) +
                QStringLiteral("\" data-pair=\"") + Escape(w.pair) + QStringLiteral("\">Send to Anki</button></td></tr>");
        }
        body += QStringLiteral("</tbody></table>");
        // The Anki section is added only when there are words to send.
        body += AnkiBox(context);
    }
    Page page;
    page.title = title;
    page.body = body;
    page.script = PageFile(QStringLiteral("mywords.js"));
    page.style = PageFile(QStringLiteral("mywords.css"));
    // The action key also goes to the script through the page data.
    page.data = QJsonObject{{QStringLiteral("key"), context.actionKey}};
    return HtmlPage(page);
}

namespace {

// One card: word, meaning, more text, id (0 for a dictionary word), the
// language the word is spoken in, and the sentence the word was met in with
// the word blanked out and whole ('' for none).
struct Card {
    QString word;
    QString meaning;
    QString more;
    qint64 id = 0;
    QString language;
    // `blanked` and `sentence` are either both set or both empty: MyCard sets them together, and
    // dictionary cards set neither.
    QString blanked;
    QString sentence;
};

QJsonArray CardsArray(const std::vector<Card>& cards)
{
    QJsonArray items;
    for (const Card& c : cards)
        items.append(QJsonArray{c.word, c.meaning, c.more, c.id, c.language, c.blanked, c.sentence});
    return items;
}

Card MyCard(const MyWord& w)
{
    // "more" holds "(base)" only when the base differs from the word, ignoring case. The language
    // is the pair's source language.
    Card card{w.word, w.meaning,
              w.base.compare(w.word, Qt::CaseInsensitive) == 0 ? QString() : QStringLiteral("(") + w.base + u')', w.id,
              SourceLanguage(w.pair)};
    // A sentence that does not hold the word (it was edited, or the word
    // came in another form) would give the answer away or ask nothing.
    if (ClozeFinds(w.sentence, w.word, w.base)) {
        card.blanked = ClozeSentence(w.sentence, w.word, w.base);
        card.sentence = w.sentence;
    }
    return card;
}

// The flash cards' settings: the desired retention, and where the progress
// shows.
QString SettingsHtml(const LearnContext& context)
{
    if (!context.myWords)
        return {};
    const double retention = context.myWords->desiredRetention();
    QString options;
    // One option for each whole percent from 70 to 97, with values such as "0.85". The one
    // matching the stored retention, rounded to a percent, is preselected.
    for (int percent = qRound(kFsrsLeastRetention * 100); percent <= qRound(kFsrsMostRetention * 100); ++percent)
        options +=
            QStringLiteral("<option value=\"%1\"%2>%3 %</option>")
                .arg(QString::number(percent / 100.0),
                     percent == qRound(retention * 100) ? QStringLiteral(" selected") : QString(), QString::number(percent));
    return QStringLiteral("<form id=\"settings\" method=\"get\" action=\"flashcards.aspx\"><input type=\"hidden\" "
                          "name=\"key\" value=\"") +
           Escape(context.actionKey) +
           QStringLiteral("\"><label for=\"retention\">Desired retention</label> <select id=\"retention\" "
                          "name=\"retention\" aria-describedby=\"retentionnote\">") +
           options +
           QStringLiteral("</select> <button type=\"submit\" id=\"saveretention\">Save</button> <span "
                          "id=\"retentionnote\" class=\"muted\">the share of your cards you want to remember when "
                          "they come back: higher means more reviews</span></form><p class=\"muted\"><a "
                          "id=\"progresslink\" href=\"../../dictionary/progress.aspx\">My progress</a></p>");
}

// "retention=0.85&key=...": the desired retention chosen on the page.
QString SaveRetention(const LearnContext& context, const Query& query)
{
    // With no "retention" parameter, nothing is saved and no note is shown. A wrong key gives a
    // note, not an error page, so the cards still load.
    const auto value = query.value(QStringLiteral("retention"));
    if (!value)
        return {};
    if (query.text(QStringLiteral("key")) != context.actionKey)
        return QStringLiteral("<p id=\"note\" class=\"tip\">This page was out of date: open the flash cards again "
                              "and choose the retention once more.</p>");
    bool ok = false;
    const double retention = value->toDouble(&ok);
    // A missing list, a value that is not a number, or one that setDesiredRetention rejects all
    // give the same note.
    if (!context.myWords || !ok || !context.myWords->setDesiredRetention(retention))
        return QStringLiteral("<p id=\"note\" class=\"tip\">The desired retention was not saved: choose one from "
                              "the list.</p>");
    return QStringLiteral("<p id=\"note\" class=\"tip\">The schedule now aims at remembering ") +
           QString::number(qRound(retention * 100)) + QStringLiteral(" % of your cards.</p>");
}

// Takes one answer as JSON. A wrong key or an unknown answer gives 403. A non-numeric "review" id
// becomes 0 through toLongLong. Today's Julian day is passed so that MyWords can date the review.
PageReply ReviewReply(const LearnContext& context, const Query& query)
{
    QJsonObject json;
    const auto answer = CardAnswerFromText(query.text(QStringLiteral("answer")));
    if (query.text(QStringLiteral("key")) != context.actionKey || !answer) {
        json[QStringLiteral("ok")] = false;
        json[QStringLiteral("message")] = QStringLiteral("Open the flash cards again to save answers.");
        return JsonReply(json, 403);
    }
    if (!context.myWords) {
        json[QStringLiteral("ok")] = false;
        json[QStringLiteral("message")] = QStringLiteral("Your words are not kept by this site.");
        return JsonReply(json, 404);
    }
    const auto card =
        context.myWords->review(query.text(QStringLiteral("review")).toLongLong(), *answer, context.today.toJulianDay());
    if (!card) {
        json[QStringLiteral("ok")] = false;
        json[QStringLiteral("message")] = QStringLiteral("The answer could not be saved.");
        return JsonReply(json, 503);
    }
    json[QStringLiteral("ok")] = true;
    json[QStringLiteral("word")] = card->word;
    json[QStringLiteral("interval")] = card->card.intervalDays;
    json[QStringLiteral("stability")] = card->memory.stability;
    json[QStringLiteral("difficulty")] = card->memory.difficulty;
    // The next due day, as an ISO date (yyyy-MM-dd).
    json[QStringLiteral("due")] = QDate::fromJulianDay(card->dueDay).toString(Qt::ISODate);
    return JsonReply(json);
}

}  // namespace

PageReply FlashCardsPage(const LearnContext& context, const Query& query)
{
    // The presence of "review" routes the request to the JSON reply before anything else, so a
    // retention sent with it is not saved.
    if (query.value(QStringLiteral("review")))
        return ReviewReply(context, query);

    std::vector<Card> cards;
    // The retention is saved before the cards are drawn, so its note appears on the page this
    // request returns.
    const QString note = SaveRetention(context, query);
    QString intro;
    QString doneText = QStringLiteral("That is all for now. Reload the page for another set.");
    const bool dictionaryOnly = query.text(QStringLiteral("set")) == QLatin1String("dictionary");
    MyWords* my = context.myWords;
    // The user's words are used unless "set=dictionary" is given. If the list does not open, its
    // problem text becomes the intro and dictionary cards follow.
    if (my && !dictionaryOnly && my->open()) {
        // The total separates an empty list from one with nothing due today; a failed count reads
        // as 0.
        const int total = my->size().value_or(0);
        const auto due = my->dueCards(context.today.toJulianDay(), kCardsPerSession);
        if (due && !due->empty()) {
            for (const MyWord& w : *due)
                cards.push_back(MyCard(w));
            intro = QStringLiteral("<p class=\"muted\" id=\"intro\">") + QString::number(cards.size()) +
                    QStringLiteral(" of your words are due. Answer each card: Again, Hard, Good or Easy; the "
                                   "schedule spaces the next review by how well you knew it.</p>");
            doneText = QStringLiteral("Done for today. Come back tomorrow for the next cards.");
        } else if (total > 0) {
            const auto next = my->nextDueDay(context.today.toJulianDay());
            intro = QStringLiteral("<p id=\"nothingdue\" class=\"tip\">None of your words is due today.") +
                    (next ? QStringLiteral(" The next cards are due on ") +
                                QDate::fromJulianDay(*next).toString(Qt::ISODate) + u'.'
                          : QString()) +
                    QStringLiteral(" Here are dictionary words to practise meanwhile.</p>");
        }
    } else if (my && !dictionaryOnly) {
        intro = MyWordsProblemHtml(*my);
    }
    if (cards.empty()) {
        // A fresh seed on each load means a reload brings another set. Dictionary cards have id 0,
        // meanings joined by ", ", and no sentence.
        for (const PoolWord& w :
             DrawWords(context.library, kCardsPerSession, QRandomGenerator::global()->generate64(), true))
            cards.push_back({w.word, w.meanings.join(QStringLiteral(", ")), w.definition, 0, QStringLiteral("en")});
        if (intro.isEmpty())
            intro = QStringLiteral("<p class=\"muted\" id=\"intro\">Twenty words from the English–Turkish dictionary. "
                                   "The words you look up become your own cards here.</p>");
        // The draw can still come back empty, and then this line is added under whatever intro was
        // chosen.
        if (cards.empty())
            intro += QStringLiteral("<p id=\"missing\">No dictionary is installed.</p>");
    }

    Page page;
    page.title = QStringLiteral("FlashCards");
    page.body = PageTemplate(QStringLiteral("flashcards.html"))
                    .markup(QStringLiteral("intro"), note + intro)
                    .text(QStringLiteral("done"), doneText)
                    .markup(QStringLiteral("settings"), SettingsHtml(context))
                    .toString();
    // The two scripts are joined in this order into one.
    page.script = PageFile(QStringLiteral("speech.js")) + PageFile(QStringLiteral("flashcards.js"));
    page.style = PageFile(QStringLiteral("flashcards.css"));
    page.data = QJsonObject{{QStringLiteral("words"), CardsArray(cards)}, {QStringLiteral("key"), context.actionKey}};
    return HtmlPage(page);
}

// Speaks 1..100 characters of simplified text, in "en" when no language is given. It returns 404
// when there is no speaker or the speaker gives nothing; a sound that is present but empty is
// still returned as an empty WAV body.
PageReply SayReply(const Speaker& speaker, const Query& query)
{
    const QString text = query.text(QStringLiteral("text")).simplified();
    const QString language = query.text(QStringLiteral("lang")).trimmed();
    if (text.isEmpty() || text.size() > kMaxSpokenText)
        return MessagePage(QStringLiteral("Speech"), QStringLiteral("Give a short text to speak."), 400);
    std::optional<QByteArray> wave;
    if (speaker)
        wave = speaker(text, language.isEmpty() ? QStringLiteral("en") : language);
    if (!wave)
        return MessagePage(QStringLiteral("Speech"), QStringLiteral("Speech is not available here."), 404);
    PageReply reply;
    reply.mimeType = "audio/wav";
    reply.body = *wave;
    return reply;
}

// Draws `count` distinct words that have a meaning, or none at all when fewer than `count`
// qualify. The same seed gives the same draw for the same list. The pointers refer into `words`,
// which lives until the function returns.
std::vector<PoolWord> DrawMyWords(MyWords* myWords, std::size_t count, std::uint64_t seed)
{
    std::vector<PoolWord> out;
    if (!myWords || !myWords->open())
        return out;
    const auto words = myWords->list();
    if (!words)
        return out;
    std::vector<const MyWord*> usable;
    for (const MyWord& w : *words)
        if (!w.meaning.isEmpty())
            usable.push_back(&w);
    if (usable.size() < count)
        return out;
    QRandomGenerator64 random(seed);
    for (std::size_t i = 0; i < count; ++i) {
        // This is a partial Fisher–Yates shuffle: j is drawn from i..size−1, so with 10 usable
        // words the first pick ranges over all 10 and the next over the remaining 9.
        const auto j = i + static_cast<std::size_t>(random.bounded(static_cast<quint64>(usable.size() - i)));
        std::swap(usable[i], usable[j]);
        out.push_back(PoolWord{usable[i]->word, {}, {usable[i]->meaning}, {}});
    }
    return out;
}

}  // namespace wm::site
