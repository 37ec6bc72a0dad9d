#include "site/learn/LearnPages.h"

#include "site/Languages.h"
#include "site/WordPool.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator64>
#include <QRandomGenerator>

#include <algorithm>
#include <array>

namespace wm::site {

namespace {

constexpr int kCardsPerSession = 20;
constexpr int kMaxSpokenText = 100;

bool HomePair(const QString& pair)
{
    static const QStringList pairs{"en-en", "en-tr", "tr-en", "tr-tr"};
    return pairs.contains(pair);
}

QString ResultLink(const MyWord& w)
{
    if (!HomePair(w.pair))
        return Escape(w.word);
    return QStringLiteral("<a href=\"popupdic.aspx?dic=") + w.pair + QStringLiteral("&amp;lng=1&amp;word=") +
           Escape(QueryValue(w.word)) + QStringLiteral("\">") + Escape(w.word) + QStringLiteral("</a>");
}

// Why the list cannot be used, in the user's words.
QString ProblemHtml(const MyWords& myWords)
{
    const QString problem = myWords.problem();
    QString why;
    if (problem.contains(QLatin1String("locked"), Qt::CaseInsensitive) ||
        problem.contains(QLatin1String("busy"), Qt::CaseInsensitive)) {
        why = QStringLiteral("Another program is using the file of your words just now. Try again in a moment.");
    } else if (problem.contains(QLatin1String("not a database"), Qt::CaseInsensitive) ||
               problem.contains(QLatin1String("malformed"), Qt::CaseInsensitive) ||
               problem.contains(QLatin1String("corrupt"), Qt::CaseInsensitive)) {
        why = QStringLiteral("The file of your words is damaged. Wordmere leaves it as it is: move it away (or delete "
                             "it) to start a new list.");
    } else {
        why = QStringLiteral("The file of your words cannot be used.");
    }
    return QStringLiteral("<div id=\"problem\" class=\"tip\"><p><b>My words are not available.</b> ") + Escape(why) +
           QStringLiteral(" Look-ups go on as usual, without being recorded.</p><p class=\"muted\">File: ") +
           Escape(myWords.path()) + QStringLiteral("<br>Reason: ") +
           Escape(problem.isEmpty() ? QStringLiteral("unknown") : problem) + QStringLiteral("</p></div>");
}

PageReply ExpiredKey(const QString& title)
{
    return MessagePage(title,
                       QStringLiteral("This link is out of date (the program was started again since the page was "
                                      "made). Open the page again and repeat."),
                       403);
}

QString Local(const QDateTime& time)
{
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// Source language of a pair, for the speech voice: "en" of "en-tr".
QString SourceLanguage(const QString& pair)
{
    return pair.section(u'-', 0, 0);
}

const char kMyWordsScript[] = R"(
function confirmClear() { return confirm("Remove every word from My words?"); }
document.addEventListener("DOMContentLoaded", function () {
  var clear = document.getElementById("clear");
  if (clear) clear.addEventListener("click", function (e) { if (!confirmClear()) e.preventDefault(); });
});
)";

}  // namespace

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
        return HtmlPage(title, ProblemHtml(*my), {}, 503);

    if (query.text(QStringLiteral("format")).compare(QLatin1String("tsv"), Qt::CaseInsensitive) == 0) {
        const auto words = my->list();
        if (!words)
            return HtmlPage(title, ProblemHtml(*my), {}, 503);
        QString tsv;
        for (const MyWord& w : *words)
            tsv += TsvField(w.word) + u'\t' + TsvField(w.meaning) + u'\t' + TsvField(w.pair) + u'\n';
        PageReply reply;
        reply.mimeType = "text/tab-separated-values; charset=utf-8";
        reply.body = tsv.toUtf8();
        return reply;
    }

    const bool changes = query.value(QStringLiteral("delete")) || query.value(QStringLiteral("clear")) ||
                         query.value(QStringLiteral("pause"));
    QString note;
    if (changes) {
        if (query.text(QStringLiteral("key")) != context.actionKey)
            return ExpiredKey(title);
        bool ok = true;
        if (const auto id = query.value(QStringLiteral("delete"))) {
            ok = my->remove(id->toLongLong());
            note = QStringLiteral("The word was removed.");
        } else if (query.text(QStringLiteral("clear")) == QLatin1String("1")) {
            ok = my->clear();
            note = QStringLiteral("Every word was removed.");
        } else if (const auto pause = query.value(QStringLiteral("pause"))) {
            const bool on = *pause == QLatin1String("1");
            ok = my->setPaused(on);
            note = on ? QStringLiteral("Recording is paused.") : QStringLiteral("Recording goes on.");
        }
        if (!ok)
            return HtmlPage(title, ProblemHtml(*my), {}, 503);
    }

    const auto words = my->list();
    if (!words)
        return HtmlPage(title, ProblemHtml(*my), {}, 503);
    const bool paused = my->paused();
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
    if (!words->empty())
        body += QStringLiteral(" · <a id=\"clear\" href=\"mywords.aspx?clear=1") + key +
                QStringLiteral("\">Clear all</a>");
    body += QStringLiteral("</p>");
    if (words->empty()) {
        body += QStringLiteral("<p id=\"empty\">No words yet. Look a word up and it appears here.</p>");
    } else {
        body += QStringLiteral("<p class=\"muted\" id=\"count\">") + QString::number(words->size()) +
                (words->size() == 1 ? QStringLiteral(" word") : QStringLiteral(" words")) +
                QStringLiteral(", the latest first.</p><table id=\"mywords\"><thead><tr><th>Word</th><th>Base "
                               "form</th><th>Meaning</th><th>Languages</th><th>Looked up</th><th>Last time</th>"
                               "<th></th></tr></thead><tbody>");
        for (const MyWord& w : *words) {
            body += QStringLiteral("<tr id=\"w") + QString::number(w.id) + QStringLiteral("\"><td class=\"word\">") +
                    ResultLink(w) + QStringLiteral("</td><td class=\"base\">") +
                    Escape(w.base.compare(w.word, Qt::CaseInsensitive) == 0 ? QString() : w.base) +
                    QStringLiteral("</td><td class=\"meaning\">") + Escape(w.meaning) +
                    QStringLiteral("</td><td class=\"pair\">") + Escape(w.pair) +
                    QStringLiteral("</td><td class=\"count\">") + QString::number(w.count) +
                    QStringLiteral("</td><td class=\"when\">") + Escape(Local(w.lastSeen)) +
                    QStringLiteral("</td><td><a class=\"delete\" href=\"mywords.aspx?delete=") + QString::number(w.id) +
                    key + QStringLiteral("\">Delete</a></td></tr>");
        }
        body += QStringLiteral("</tbody></table>");
    }
    return HtmlPage(title, body, QString::fromLatin1(kMyWordsScript));
}

namespace {

// One card: word, meaning, more text, id (0 for a dictionary word) and the
// language the word is spoken in.
QString CardsArray(const std::vector<std::array<QString, 5>>& cards)
{
    QStringList items;
    for (const auto& c : cards)
        items << u'[' + ScriptString(c[0]) + u',' + ScriptString(c[1]) + u',' + ScriptString(c[2]) + u',' + c[3] + u',' +
                     ScriptString(c[4]) + u']';
    return u'[' + items.join(u',') + u']';
}

const char kFlashScript[] = R"(
var queue = [], at = -1, revealed = false, mode = "match", answered = {}, reviewed = 0;
function $(id) { return document.getElementById(id); }
function start() {
  for (var i = 0; i < WORDS.length; i++) queue.push(i);
  next();
}
function setMode(m) {
  mode = m;
  ["match", "listen", "write"].forEach(function (x) { $("mode" + x).className = x === m ? "on" : ""; });
  revealed = false;
  show();
  if (m === "listen") listen();
}
function next() {
  revealed = false;
  at = queue.length ? queue.shift() : -1;
  $("answer").value = "";
  $("verdict").textContent = "";
  show();
  if (at >= 0 && mode === "listen") listen();
}
function show() {
  var done = at < 0;
  $("session").hidden = done;
  $("done").hidden = !done;
  $("progress").textContent = (done ? 0 : queue.length + 1) + " left, " + reviewed + " answered";
  if (done) return;
  var w = WORDS[at];
  var front;
  if (mode === "write") front = w[1] || w[2];
  else if (mode === "listen" && !revealed) front = "Listen, then say or think of the word.";
  else front = w[0];
  $("card").textContent = front;
  $("back").textContent = revealed ? (mode === "match" ? w[1] : w[0] + " \u2014 " + w[1]) : "";
  $("more").textContent = revealed ? w[2] : "";
  $("write").hidden = !(mode === "write" && !revealed);
  $("btnShow").hidden = revealed;
  $("answers").hidden = !revealed;
}
function reveal() { revealed = true; show(); }
function revealByKey(e) {
  if (e.key !== "Enter" && e.key !== " ") return;
  e.preventDefault();
  reveal();
}
function normal(t) { return t.trim().toLocaleLowerCase(); }
function check() {
  var w = WORDS[at], typed = $("answer").value;
  var right = normal(typed) === normal(w[0]);
  $("verdict").textContent = right ? "Right!" : "Not quite: " + w[0];
  $("verdict").className = right ? "right" : "wrong";
  reveal();
  return false;
}
var saying = 0;  // the latest request to speak; only it may change the line
function listen() {
  if (at < 0) return;
  var w = WORDS[at], mine = ++saying;
  var say = function (text) { if (mine === saying) $("spoken").textContent = text; };
  var failed = function () { say("Speech is not available."); };
  say("");
  // XMLHttpRequest, as the page's own scheme is not open to fetch().
  var xhr = new XMLHttpRequest();
  xhr.open("GET", "say.aspx?lang=" + encodeURIComponent(w[4]) + "&text=" + encodeURIComponent(w[0]));
  xhr.responseType = "blob";
  xhr.onload = function () {
    var b = xhr.response;
    if (xhr.status !== 200 || !b || b.type.indexOf("audio/") !== 0) { failed(); return; }
    say("Speaking: " + w[0]);
    var address = URL.createObjectURL(b);
    var audio = new Audio(address);
    // The line tells what is heard now: it goes when the word has been said.
    audio.onended = function () { say(""); URL.revokeObjectURL(address); };
    audio.onerror = failed;
    var played = audio.play();
    if (played && played.catch) played.catch(failed);
  };
  xhr.onerror = failed;
  xhr.send();
}
function grade(name) {
  if (at < 0 || !revealed) return;
  var w = WORDS[at];
  if (w[3] && !answered[w[3]]) {
    answered[w[3]] = name;
    var xhr = new XMLHttpRequest();
    xhr.open("GET", "flashcards.aspx?review=" + w[3] + "&answer=" + name + "&key=" + encodeURIComponent(KEY));
    xhr.onload = function () {
      try {
        var r = JSON.parse(xhr.responseText);
        $("saved").textContent = r.ok ? r.word + ": next time on " + r.due : r.message;
      } catch (e) { $("saved").textContent = "The answer could not be saved."; }
    };
    xhr.send();
  }
  reviewed++;
  // A card answered "Again" or "Hard" comes back before the session ends.
  if (name === "again" || name === "hard") queue.push(at);
  next();
}
document.addEventListener("DOMContentLoaded", function () {
  ["match", "listen", "write"].forEach(function (m) {
    $("mode" + m).addEventListener("click", function () { setMode(m); });
  });
  $("card").addEventListener("click", reveal);
  $("card").addEventListener("keydown", revealByKey);
  $("write").addEventListener("submit", function (e) { e.preventDefault(); check(); });
  $("btnShow").addEventListener("click", reveal);
  $("btnListen").addEventListener("click", listen);
  ["again", "hard", "good", "easy"].forEach(function (name) {
    $("btn" + name.charAt(0).toUpperCase() + name.substr(1)).addEventListener("click", function () { grade(name); });
  });
  start();
});
)";

const char kFlashStyle[] = R"(
#modes button.on{background:#008080;color:#fff}
#back{font-size:18px;text-align:center;margin:8px 0}
#more{text-align:center}
.right{color:#080}.wrong{color:#b00}
#answers button{min-width:80px}
@media (prefers-color-scheme: dark){
#modes button.on{background:#0b5e5e;color:#fff}
.right{color:#7bd88f}.wrong{color:#ff8a80}
}
)";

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
    json[QStringLiteral("easiness")] = card->card.easiness;
    json[QStringLiteral("due")] = QDate::fromJulianDay(card->dueDay).toString(Qt::ISODate);
    return JsonReply(json);
}

}  // namespace

PageReply FlashCardsPage(const LearnContext& context, const Query& query)
{
    if (query.value(QStringLiteral("review")))
        return ReviewReply(context, query);

    std::vector<std::array<QString, 5>> cards;
    QString intro;
    QString doneText = QStringLiteral("That is all for now. Reload the page for another set.");
    const bool dictionaryOnly = query.text(QStringLiteral("set")) == QLatin1String("dictionary");
    MyWords* my = context.myWords;
    if (my && !dictionaryOnly && my->open()) {
        const int total = my->size().value_or(0);
        const auto due = my->dueCards(context.today.toJulianDay(), kCardsPerSession);
        if (due && !due->empty()) {
            for (const MyWord& w : *due)
                cards.push_back(
                    {w.word, w.meaning,
                     w.base.compare(w.word, Qt::CaseInsensitive) == 0 ? QString() : QStringLiteral("(") + w.base + u')',
                     QString::number(w.id), SourceLanguage(w.pair)});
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
        intro = ProblemHtml(*my);
    }
    if (cards.empty()) {
        for (const PoolWord& w :
             DrawWords(context.library, kCardsPerSession, QRandomGenerator::global()->generate64(), true))
            cards.push_back(
                {w.word, w.meanings.join(QStringLiteral(", ")), w.definition, QStringLiteral("0"), QStringLiteral("en")});
        if (intro.isEmpty())
            intro = QStringLiteral("<p class=\"muted\" id=\"intro\">Twenty words from the English–Turkish dictionary. "
                                   "The words you look up become your own cards here.</p>");
        if (cards.empty())
            intro += QStringLiteral("<p id=\"missing\">No dictionary is installed.</p>");
    }

    const QString body =
        intro +
        QStringLiteral(
            "<p id=\"modes\"><button id=\"modematch\" class=\"on\">Match</button>"
            "<button id=\"modelisten\">Listen</button>"
            "<button id=\"modewrite\">Write</button></p>"
            "<div id=\"session\"><div id=\"card\" class=\"card\" role=\"button\" tabindex=\"0\"></div>"
            "<p id=\"back\" aria-live=\"polite\"></p><p class=\"note\" id=\"more\"></p>"
            "<form id=\"write\" hidden>"
            "<input id=\"answer\" autocomplete=\"off\" placeholder=\"Type the word\" aria-label=\"The word\"> "
            "<button type=\"submit\" id=\"btnCheck\">Check</button></form><p id=\"verdict\" aria-live=\"polite\"></p>"
            "<p><button id=\"btnShow\">Show the answer</button>"
            "<button id=\"btnListen\">Listen</button></p>"
            "<p id=\"answers\" hidden>"
            "<button id=\"btnAgain\">Again</button>"
            "<button id=\"btnHard\">Hard</button>"
            "<button id=\"btnGood\">Good</button>"
            "<button id=\"btnEasy\">Easy</button></p></div>"
            "<p id=\"done\" class=\"tip\" hidden>") +
        Escape(doneText) +
        QStringLiteral("</p><p id=\"progress\" class=\"muted\"></p><p id=\"saved\" class=\"muted\"></p>"
                       "<p id=\"spoken\" class=\"muted\"></p>"
                       "<p class=\"muted\"><a href=\"../../dictionary/mywords.aspx\">My words</a></p>");
    return HtmlPage(QStringLiteral("FlashCards"), body,
                    QStringLiteral("var WORDS = ") + CardsArray(cards) + QStringLiteral(";\nvar KEY = ") +
                        ScriptString(context.actionKey) + QStringLiteral(";\n") + QString::fromLatin1(kFlashScript),
                    200, {}, QString::fromLatin1(kFlashStyle));
}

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
        const auto j = i + static_cast<std::size_t>(random.bounded(static_cast<quint64>(usable.size() - i)));
        std::swap(usable[i], usable[j]);
        out.push_back(PoolWord{usable[i]->word, {}, {usable[i]->meaning}, {}});
    }
    return out;
}

}  // namespace wm::site
